#pragma once

// The report road's commands reach the report wizard here: the Reports and
// Templates docks' new reports, the Summaries dock's and the Tools menu's
// report command (through the Reports dock), the Reports dock's template
// check and its send dialog. Main thread only.

#include <cstdint>

class QWidget;
class TReportTask;

// The wizard in the docks' interactive form on `task`, the template list
// starting at the catalogue index `preselected` (-1 none); true on Finish.
bool RunReportWizard(QWidget* owner, TReportTask& task, int32_t preselected);

// Sets the docks' hooks to the wizard, the template check and the send
// dialog.
void InstallReportWizardRoad();
