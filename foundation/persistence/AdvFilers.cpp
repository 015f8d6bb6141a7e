#include "foundation/persistence/AdvFilers.h"

#include "foundation/streams/AdvStreams.h"

TRef<TAdvFiler> TAdvFiler::CreateOn(TAdvClass filer_class, TAdvStream* stream) {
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

void TAdvFiler::DefineBinary(void* /*buffer*/, int32_t /*count*/) {
  DefineValue(TAdvFilerType::Binary);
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

int64_t TAdvFiler::StreamReadable() const { return stream_ ? stream_->Readable() : -1; }
