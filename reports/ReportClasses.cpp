#include "reports/ReportClasses.h"

#include <mutex>

void RegisterReportClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
  });
}
