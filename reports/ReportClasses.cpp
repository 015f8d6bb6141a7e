#include "reports/ReportClasses.h"

#include <mutex>

#include "foundation/persistence/AdvFactories.h"
#include "reports/tasks/InputTasks.h"
#include "reports/tasks/Tasks.h"
#include "reports/tasks/ToolbarSettings.h"

void RegisterReportClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    TAdvFactory& factory = Factory();
    // Tasks and settings.
    factory.RegisterArray({&TTask::ClassInfo(), &TTasks::ClassInfo(),
                           &TFilteredTask::ClassInfo(), &TAnalysisTask::ClassInfo(),
                           &TInputTask::ClassInfo(), &TCheckTask::ClassInfo(),
                           &TInputTasks::ClassInfo(), &TToolbarSettings::ClassInfo()});
  });
}
