/*
 * Fills the shared class factory with the class information of the report engine: tasks, settings
 * and their members, template classes, and finally the document classes. The first three groups
 * are listed here, while RegisterDocumentClasses adds its own to the same factory. All of it runs
 * inside a single std::call_once, so the registration must have been made before stored objects of
 * these classes are loaded by name.
 */
#include "reports/ReportClasses.h"

#include <mutex>

#include "foundation/persistence/AdvFactories.h"
#include "reports/charts/ChartSettings.h"
#include "reports/documents/DocumentClasses.h"
#include "reports/documents/IndividualHitViews.h"
#include "reports/tasks/DrilldownTasks.h"
#include "reports/tasks/EmailSettings.h"
#include "reports/tasks/InputTasks.h"
#include "reports/tasks/Paths.h"
#include "reports/tasks/PublishTasks.h"
#include "reports/tasks/ReportTasks.h"
#include "reports/tasks/Tasks.h"
#include "reports/tasks/ToolbarSettings.h"
#include "reports/templates/Displays.h"
#include "reports/templates/Elements.h"
#include "reports/templates/Reports.h"
#include "reports/templates/Styles.h"
#include "reports/templates/Templates.h"

void RegisterReportClasses() {
  static std::once_flag once;
  // Threads that call at the same time wait here until the first has finished, so on return the
  // whole set is registered. If the registration throws, the flag stays unset and the next call
  // runs the lambda again from the start.
  std::call_once(once, [] {
    // Each ClassInfo() is called inside the lambda, so the class information is first asked for
    // here when this function runs, not during static initialisation.
    TAdvFactory& factory = Factory();
    // Tasks and settings.
    factory.RegisterArray({&TTask::ClassInfo(), &TTasks::ClassInfo(),
                           &TFilteredTask::ClassInfo(), &TAnalysisTask::ClassInfo(),
                           &TInputTask::ClassInfo(), &TCheckTask::ClassInfo(),
                           &TInputTasks::ClassInfo(), &TToolbarSettings::ClassInfo()});
    // The members of the settings.
    factory.RegisterArray({&TPaths::ClassInfo(), &TEmailSettings::ClassInfo(),
                           &TPublishTasks::ClassInfo(), &TPublishTask::ClassInfo(),
                           &TDisplayTask::ClassInfo(), &TLocationTask::ClassInfo(),
                           &TEmailTask::ClassInfo(), &TChartSettings::ClassInfo(),
                           &TIndividualHitView::ClassInfo(), &THitFields::ClassInfo(),
                           &TDrilldownTask::ClassInfo(),
                           &TDrilldownTasks::ClassInfo(), &TReportParam::ClassInfo(),
                           &TReportParams::ClassInfo(), &TReportTask::ClassInfo(),
                           &TReportTasks::ClassInfo(), &TSimpleReport::ClassInfo()});
    // The classes a ".Templates" file names.
    factory.RegisterArray({&TTemplates::ClassInfo(), &TTemplate::ClassInfo(),
                           &TElement::ClassInfo(), &TDisplay::ClassInfo(),
                           &TReport::ClassInfo(),
                           &TElements::ClassInfo(), &TBranchElement::ClassInfo(),
                           &TDisplayElement::ClassInfo(), &TTableDisplay::ClassInfo(),
                           &TChartDisplay::ClassInfo(), &TOverviewDisplay::ClassInfo(),
                           &TOverviewSelects::ClassInfo(), &TStyle::ClassInfo(),
                           &TStyles::ClassInfo()});
    // The document writers.
    RegisterDocumentClasses(factory);
  });
}
