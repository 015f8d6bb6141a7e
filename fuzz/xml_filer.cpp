// The XML form of stored objects: any registered class read through the
// class factory (the report side's too: templates, report tasks and their
// parameters come as XML files; and the application's: batch tasks and
// their results), and the value holders, which read documents until the
// stream ends.

#include <cstddef>
#include <cstdint>
#include <exception>

#include "app/AppClasses.h"
#include "foundation/documents/AdvXMLFilers.h"
#include "foundation/streams/AdvMemories.h"
#include "fuzz/FuzzInputs.h"
#include "model/ModelClasses.h"
#include "reports/ReportClasses.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzzing::RegisterClassesOnce();
  static const bool reports_registered = [] {
    RegisterModelClasses();
    RegisterReportClasses();
    RegisterAppClasses();
    return true;
  }();
  (void)reports_registered;
  auto memory = fuzzing::MemoryOf(data, size);
  try {
    auto reader = TAdvFiler::CreateOn<TAdvXMLReader>(memory.get());
    TRef<TAdvObject> root;
    reader->DefineObject(root);
  } catch (const std::exception& e) {
    fuzzing::Refused(e);
  }
  fuzzing::ReadHolders(data, size, TAdvXMLReader::ClassInfo());
  return 0;
}
