/*
 * Supplies the base behaviour that reading and writing filers share. A Define call announces its
 * type code through DefineValue and then, for fixed-size values, moves the bytes through Transfer;
 * both do nothing in the base, so descendants decide direction and form. For nested objects,
 * helpers count the depth and check a stored class name against the factory before an instance is
 * made.
 */
#include "foundation/persistence/AdvFilers.h"

#include "foundation/persistence/AdvFactories.h"
#include "foundation/persistence/AdvPersistents.h"
#include "foundation/streams/AdvStreams.h"
#include "foundation/support/Utf8Characters.h"

std::size_t ShortStringLength(std::string_view text) { return CharacterCutLength(text, 255); }

TRef<TAdvFiler> TAdvFiler::CreateOn(TAdvClass filer_class, TAdvStream* stream) {
  // The class test makes the static_cast below valid; a null class is caught first, and the
  // message then says none.
  if (!filer_class || !filer_class->InheritsFrom(ClassInfo())) {
    throw EAdvFiler("CreateOn", std::string("Not a filer class: ") +
                                    (filer_class ? filer_class->name : "none"));
  }
  TRef<TAdvFiler> filer(static_cast<TAdvFiler*>(filer_class->CreateInstance()));
  filer->SetStream(stream);
  return filer;
}

std::string TAdvFiler::TakeField() {
  std::string name;
  // The swap leaves the pending key empty, so one key serves one value and a second call returns
  // an empty string.
  name.swap(pending_name_);
  return name;
}

TAdvFilerType TAdvFiler::Peek() {
  Error("Peek", "No look ahead allowed on this filer.");
  return TAdvFilerType::Unknown;  // not reached
}

void TAdvFiler::DefineBegin() { DefineValue(TAdvFilerType::Begin); }

void TAdvFiler::DefineEnd() { DefineValue(TAdvFilerType::End); }

void TAdvFiler::DefineInteger(int32_t& value) {
  DefineValue(TAdvFilerType::Integer);
  TransferNumber(value);
}

void TAdvFiler::DefineInteger64(int64_t& value) {
  DefineValue(TAdvFilerType::Integer64);
  TransferNumber(value);
}

void TAdvFiler::DefineCardinal(uint32_t& value) {
  // Shares the type code of DefineInteger, so the tag does not tell them apart: 4294967295 is
  // stored as the same four bytes as -1.
  DefineValue(TAdvFilerType::Integer);
  TransferNumber(value);
}

void TAdvFiler::DefineInteger16(int16_t& value) {
  DefineValue(TAdvFilerType::Integer16);
  TransferNumber(value);
}

void TAdvFiler::DefineInteger8(uint8_t& value) {
  DefineValue(TAdvFilerType::Integer8);
  Transfer(&value, 1);
}

void TAdvFiler::DefineReal(double& value) {
  DefineValue(TAdvFilerType::Real);
  TransferNumber(value);
}

void TAdvFiler::DefineBoolean(bool& value) {
  DefineValue(TAdvFilerType::Boolean);
  // A whole byte is transferred, not the bool itself, so any nonzero byte read, such as 2, becomes
  // true.
  uint8_t byte = value ? 1 : 0;
  Transfer(&byte, 1);
  value = byte != 0;
}

void TAdvFiler::DefineCharacter(char& value) {
  DefineValue(TAdvFilerType::Character);
  Transfer(&value, 1);
}

void TAdvFiler::DefineShortString(std::string& /*value*/) {
  DefineValue(TAdvFilerType::ShortString);
}

void TAdvFiler::DefineString(std::string& /*value*/) { DefineValue(TAdvFilerType::String); }

int32_t TAdvFiler::ReadStrings(const std::function<void(std::string_view)>& add) {
  int32_t count = 0;
  std::string value;
  while (Peek() == TAdvFilerType::String) {
    DefineString(value);
    // The view points into value, which the next round overwrites, so add must copy what it keeps.
    add(value);
    ++count;
  }
  return count;
}

void TAdvFiler::DefineBinary(void* /*buffer*/, int32_t /*count*/) {
  DefineValue(TAdvFilerType::Binary);
}

void TAdvFiler::DefineBinaryBytes(std::string& bytes, int32_t count) {
  // Tested before the cast, which would turn -1 into the largest size_t.
  if (count < 0) Error("DefineBinary", "Invalid count " + std::to_string(count));
  bytes.resize(static_cast<std::size_t>(count));
  DefineBinary(bytes.data(), count);
}

void TAdvFiler::DefineEnumerated(uint8_t& value) {
  DefineValue(TAdvFilerType::Enumerated);
  Transfer(&value, 1);
}

void TAdvFiler::DefineSet(void* value, int32_t size) {
  if (size < 0) Error("DefineSet", "Invalid set size " + std::to_string(size));
  DefineValue(TAdvFilerType::Set);
  Transfer(value, size);
}

void TAdvFiler::DefineObject(TAdvObject*& object, const TAdvClassInfo& /*expected*/) {
  if (!object) DefineValue(TAdvFilerType::Nil);
}

int64_t TAdvFiler::StreamBytesLeft() const { return stream_ ? stream_->BytesLeft() : -1; }

TAdvFiler::TObjectLevel::TObjectLevel(TAdvFiler& filer) : filer_(filer) {
  // Tested before the increment: when a constructor raises, its destructor does not run, so the
  // count would stay one too high. At depth 255 one more level fits; at 256 it raises.
  if (filer_.object_depth_ >= kMaxObjectDepth) {
    filer_.Error("DefineObject",
                 "Objects are nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
  }
  ++filer_.object_depth_;
}

TAdvPersistent& TAdvFiler::AsPersistent(TAdvObject& object, std::string_view name) const {
  auto* persistent = AdvCast<TAdvPersistent>(&object);
  if (!persistent) Error("DefineObject", "Object " + std::string(name) + " is not persistent");
  return *persistent;
}

TRef<TAdvPersistent> TAdvFiler::MakeStoredObject(const std::string& stored_name,
                                                 const TAdvClassInfo& expected) const {
  const TAdvClass made_class = Factory().GetClass(stored_name);
  if (!made_class) {
    Factory().Make(stored_name);  // raises the factory's "Unknown class "
    Error("DefineObject", "Unknown class " + stored_name);
  }
  if (!made_class->InheritsFrom(expected)) {
    Error("DefineObject",
          std::string("Expected object ") + expected.name + " but found object " + stored_name);
  }
  // Needed besides the test above: expected may be TAdvObject, which a class that is not
  // persistent also passes. It also makes the static_cast below valid.
  if (!made_class->InheritsFrom(TAdvPersistent::ClassInfo())) {
    Error("DefineObject", "Object " + stored_name + " is not persistent");
  }
  return TRef<TAdvPersistent>(static_cast<TAdvPersistent*>(made_class->CreateInstance()));
}
