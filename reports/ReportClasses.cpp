#include "reports/ReportClasses.h"

#include <mutex>

#include "foundation/persistence/AdvFactories.h"
#include "reports/charts/ChartSettings.h"
#include "reports/documents/DocumentClasses.h"
#include "reports/tasks/InputTasks.h"
#include "reports/tasks/Tasks.h"
#include "reports/tasks/ToolbarSettings.h"
#include "reports/templates/Displays.h"
#include "reports/templates/Elements.h"
#include "reports/templates/Styles.h"
#include "reports/templates/Templates.h"

void RegisterReportClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    TAdvFactory& factory = Factory();
    // Tasks and settings.
    factory.RegisterArray({&TTask::ClassInfo(), &TTasks::ClassInfo(),
                           &TFilteredTask::ClassInfo(), &TAnalysisTask::ClassInfo(),
                           &TInputTask::ClassInfo(), &TCheckTask::ClassInfo(),
                           &TInputTasks::ClassInfo(), &TToolbarSettings::ClassInfo()});
    // The classes a ".Templates" file names.
    factory.RegisterArray({&TTemplates::ClassInfo(), &TTemplate::ClassInfo(),
                           &TElements::ClassInfo(), &TBranchElement::ClassInfo(),
                           &TDisplayElement::ClassInfo(), &TTableDisplay::ClassInfo(),
                           &TChartDisplay::ClassInfo(), &TOverviewDisplay::ClassInfo(),
                           &TOverviewSelects::ClassInfo(), &TStyle::ClassInfo(),
                           &TStyles::ClassInfo()});
    // The chart choices the settings keep.
    factory.RegisterArray({&TChartSettings::ClassInfo()});
    // The document writers.
    RegisterDocumentClasses(factory);
  });
}
