#include "reports/ReportClasses.h"

#include <mutex>

#include "foundation/persistence/AdvFactories.h"
#include "reports/documents/DocumentClasses.h"

void RegisterReportClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterDocumentClasses(Factory());
  });
}
