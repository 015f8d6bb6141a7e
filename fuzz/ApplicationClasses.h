#pragma once

// The classes the application's stored files name, registered as the
// program registers them at start. A target that includes this links the
// app and reports libraries.

#include "app/AppClasses.h"
#include "fuzz/FuzzInputs.h"
#include "model/ModelClasses.h"
#include "reports/ReportClasses.h"

namespace fuzzing {

// Registers the foundation's classes, then the model's, the report side's
// and the application's, once a process.
inline void RegisterApplicationClassesOnce() {
  RegisterClassesOnce();
  static const bool registered = [] {
    RegisterModelClasses();
    RegisterReportClasses();
    RegisterAppClasses();
    return true;
  }();
  (void)registered;
}

}  // namespace fuzzing
