/*
 * Every Define method here puts out a type code through DefineValue, then a length where the form
 * has one, then the bytes, and all output ends in Transfer, the only place that touches the
 * stream. Since DefineValue is virtual, a derived writer can drop the type bytes by overriding it
 * alone.
 */
#include "foundation/persistence/AdvWriters.h"

#include <cstdint>

#include "foundation/persistence/AdvPersistents.h"
#include "foundation/streams/AdvStreams.h"

void TAdvWriter::Transfer(void* buffer, int32_t count) {
  if (count <= 0) return;
  TAdvStream* stream = Stream();
  if (!stream) Error("Transfer", "No stream to write to.");
  stream->Write(buffer, count);
}

void TAdvWriter::DefineValue(TAdvFilerType type) {
  auto code = static_cast<uint8_t>(type);
  Transfer(&code, 1);
}

void TAdvWriter::DefineString(std::string& value) {
  // Checked before the type byte goes out, so a refused text leaves nothing in the stream.
  if (value.size() > static_cast<std::size_t>(INT32_MAX)) {
    Error("DefineString", "Text of " + std::to_string(value.size()) + " bytes is too long");
  }
  DefineValue(TAdvFilerType::String);
  auto length = static_cast<int32_t>(value.size());
  TransferNumber(length);
  Transfer(value.data(), length);
}

void TAdvWriter::DefineShortString(std::string& value) {
  DefineValue(TAdvFilerType::ShortString);
  auto length = static_cast<uint8_t>(ShortStringLength(value));
  Transfer(&length, 1);
  Transfer(value.data(), length);
}

void TAdvWriter::DefineBinary(void* buffer, int32_t count) {
  if (count < 0) Error("DefineBinary", "Invalid count " + std::to_string(count));
  DefineValue(TAdvFilerType::Binary);
  TransferNumber(count);
  Transfer(buffer, count);
}

void TAdvWriter::DefineClass(std::string& name) {
  DefineValue(TAdvFilerType::Object);
  auto length = static_cast<uint8_t>(name.size() & 0xFF);
  Transfer(&length, 1);
  Transfer(name.data(), length);
}

void TAdvWriter::DefineObject(TAdvObject*& object, const TAdvClassInfo& /*expected*/) {
  if (!object) {
    DefineValue(TAdvFilerType::Nil);
    return;
  }
  // This check and the level guard come before the first byte. The guard lives until Save returns,
  // so objects written from within Save count as one level deeper.
  TAdvPersistent& persistent = AsPersistent(*object, object->ClassName());
  TObjectLevel level(*this);
  std::string name = object->GetClassName();
  DefineClass(name);
  persistent.Save(*this);
}
