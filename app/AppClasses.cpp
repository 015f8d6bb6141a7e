#include "app/AppClasses.h"

#include <mutex>

#include "app/Logs.h"
#include "app/Settings.h"
#include "foundation/persistence/AdvFactories.h"

void RegisterAppClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    Factory().RegisterArray(
        {&TLogFiles::ClassInfo(), &TTextLog::ClassInfo(), &TSettings::ClassInfo()});
  });
}
