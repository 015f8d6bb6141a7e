/*
 * Enters the application's persistent classes in the class factory under a once-flag, so that
 * repeated or simultaneous calls still register them once.
 */
#include "app/AppClasses.h"

#include <mutex>

#include "app/AdvMaps.h"
#include "app/Guides.h"
#include "app/Logs.h"
#include "app/OSUpgrades.h"
#include "app/Settings.h"
#include "app/modules/InputFactories.h"
#include "app/splits/SplitInputs.h"
#include "app/tasks/BatchTasks.h"
#include "app/tasks/TaskItems.h"
#include "app/tasks/TaskResults.h"
#include "foundation/persistence/AdvFactories.h"

void RegisterAppClasses() {
  static std::once_flag once;
  // A second thread arriving meanwhile waits until the registration is complete. If it raises, the
  // flag stays unset and the next call runs the whole body again.
  std::call_once(once, [] {
    // Listing a container class doesn't bring in its items: TGuide and TGuides each have an entry.
    // A persistent class added to the application core needs its own line here.
    Factory().RegisterArray({&TLogFiles::ClassInfo(),
                             &TTextLog::ClassInfo(),
                             &TSettings::ClassInfo(),
                             &TAdvMap::ClassInfo(),
                             &TInputFactory::ClassInfo(),
                             &TInputContainer::ClassInfo(),
                             &TTaskResult::ClassInfo(),
                             &TTaskResults::ClassInfo(),
                             &TTaskImportIntoNewStorage::ClassInfo(),
                             &TTaskImportDatabaseIntoNewStorage::ClassInfo(),
                             &TTaskImportIntoNewStorages::ClassInfo(),
                             &TTaskSplitStorage::ClassInfo(),
                             &TTaskSplitStorages::ClassInfo(),
                             &TTaskImportUser::ClassInfo(),
                             &TTaskImportUsers::ClassInfo(),
                             &TTaskResolveIP::ClassInfo(),
                             &TTaskResolveIPs::ClassInfo(),
                             &TImportCsvTask::ClassInfo(),
                             &TImportCsvTasks::ClassInfo(),
                             &TBatchTask::ClassInfo(),
                             &TBatchTasks::ClassInfo(),
                             &TGuide::ClassInfo(),
                             &TGuides::ClassInfo(),
                             &TSettingsHolder::ClassInfo(),
                             &TSplitInput::ClassInfo()});
    // The batch tasks' stored names of earlier versions.
    Factory().Register(&TBatchTask::ClassInfo(), "TTalladorTask");
    // This gives a class listed above a second name. Without it, data stored under the old name
    // would find no class by that name.
    Factory().Register(&TBatchTasks::ClassInfo(), "TTalladorTasks");
  });
}
