// The XML form of stored objects: any registered class read through the
// class factory (the report side's too: templates, report tasks and their
// parameters come as XML files; and the application's: batch tasks and
// their results), and the value holders, which read documents until the
// stream ends.

#include <cstddef>
#include <cstdint>
#include <exception>

#include "foundation/documents/AdvXMLFilers.h"
#include "foundation/streams/AdvMemories.h"
#include "fuzz/ApplicationClasses.h"
#include "fuzz/FuzzInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzzing::RegisterApplicationClassesOnce();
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
