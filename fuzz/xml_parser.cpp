// The XML parser alone: tags (self-closing ones and declarations too),
// attributes, texts and CDATA sections in any order, as a reader of XML
// documents walks them, with the texts' entities decoded.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "foundation/documents/AdvXMLParsers.h"
#include "foundation/streams/AdvMemories.h"
#include "fuzz/FuzzInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  auto memory = fuzzing::MemoryOf(data, size);
  auto parser = TAdvStreamAdapter::CreateOn<TAdvXMLParser>(memory.get());
  auto attributes = MakeRef<TAdvXMLAttributes>();
  std::string name;
  try {
    // Every step consumes at least one character, so the walk ends.
    for (std::size_t steps = 0; parser->More() && steps <= size; ++steps) {
      const std::string tag = parser->PeekTag();
      if (tag.starts_with("/")) {
        parser->ReadCloseTag(name);
      } else if (tag.starts_with("!")) {
        parser->ReadUntil(TCharSet(">"));
        parser->NextChar();
      } else {
        parser->ReadOpenTag(attributes.get(), name);
        if (attributes->Count() > 0) DecodeXMLEntities(attributes->GetValue(0));
        if (!parser->LastTagEmpty()) DecodeXMLEntities(parser->ReadTextOrCDATA());
      }
    }
  } catch (const std::exception& e) {
    fuzzing::Refused(e);
  }
  return 0;
}
