#pragma once

// TdlgMinorTemplateSynopsis: the problems found in a template before a
// report is made from it, under a text that says the report may still be
// made, with "Continue" (the default) and "Cancel". Main thread only.

#include "views/docks/SynopsisDialogs.h"

class QLabel;
class QPushButton;
class TTemplateModule;

class TdlgMinorTemplateSynopsis : public TdlgSynopsis {
  Q_OBJECT
 public:
  explicit TdlgMinorTemplateSynopsis(QWidget* parent = nullptr);

  QWidget* pnlExplanation;
  QLabel* lblExplanation;
  QPushButton* btnContinue;
  QPushButton* btnCancel;
};

// Checks the template of the module's report task; with problems, the
// dialog asks whether to go on. True lets the report run.
bool ValidateReportTemplate(QWidget* parent, const TTemplateModule& module);
