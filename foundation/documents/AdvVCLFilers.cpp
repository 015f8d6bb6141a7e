/*
 * Carries a persistent object's Define calls to and from a control's property stream, one call of
 * the attached property writer or reader for each simple value. Both filers reach the stream
 * through an accessor that raises when none is attached, so SetComponentWriter or
 * SetComponentReader has to come first. Objects are the compound case: an identifier, then the
 * class name, then the fields, which Save or Load sends back through the same filer, nesting as
 * deep as the objects do. The stream holds no field names here, so reading must ask for values in
 * the order they were written.
 */
#include "foundation/documents/AdvVCLFilers.h"

#include <algorithm>
#include <cstring>

#include "foundation/objects/AsciiCase.h"
#include "foundation/persistence/AdvPersistents.h"

namespace {

constexpr char kNotImplemented[] = "Not implemented.";

}  // namespace

TAdvFilerType FilerTypeOfPropertyKind(uint8_t ordinal) {
  // Indexed by the stream's ordinal, so the entries must stay in the order of TPropertyValueKind,
  // with a new kind added at the same place in both. Several kinds share one filer type: ordinals
  // 8 and 9 both give Boolean, because the stream keeps a boolean's value in its kind.
  static constexpr TAdvFilerType kTypes[] = {
      TAdvFilerType::End,        // null
      TAdvFilerType::Begin,      // list
      TAdvFilerType::Integer8,   // 8-bit integer
      TAdvFilerType::Integer16,  // 16-bit integer
      TAdvFilerType::Integer,    // 32-bit integer
      TAdvFilerType::Real,       // extended
      TAdvFilerType::String,     // string
      TAdvFilerType::String,     // identifier
      TAdvFilerType::Boolean,    // false
      TAdvFilerType::Boolean,    // true
      TAdvFilerType::Binary,     // binary
      TAdvFilerType::Set,        // set
      TAdvFilerType::String,     // long string
      TAdvFilerType::Nil,        // nil
      TAdvFilerType::Nil,        // collection
      TAdvFilerType::Real,       // single
      TAdvFilerType::Real,       // currency
      TAdvFilerType::Real,       // date
      TAdvFilerType::String,     // wide string
      TAdvFilerType::Integer64,  // 64-bit integer
      TAdvFilerType::String,     // UTF-8 string
      TAdvFilerType::Real,       // double
  };
  // The last known ordinal, 21, gives Real; 22 and above lie past the table and give Unknown
  // instead of reading beyond it.
  return ordinal < std::size(kTypes) ? kTypes[ordinal] : TAdvFilerType::Unknown;
}

// --- Writer -----------------------------------------------------------------

TPropertyWriter& TAdvVCLWriter::Writer() {
  // Error raises and does not come back, so the dereference below is reached only with a writer
  // attached.
  if (!component_writer_) Error("Define", "No component writer.");
  return *component_writer_;
}

void TAdvVCLWriter::Transfer(void* /*buffer*/, int32_t /*count*/) {
  Error("Define", kNotImplemented);
}

void TAdvVCLWriter::DefineValue(TAdvFilerType /*type*/) { Error("DefineValue", kNotImplemented); }

void TAdvVCLWriter::DefineBinary(void* /*buffer*/, int32_t /*count*/) {
  Error("DefineBinary", kNotImplemented);
}

void TAdvVCLWriter::DefineBegin() { Writer().WriteListBegin(); }

void TAdvVCLWriter::DefineEnd() { Writer().WriteListEnd(); }

void TAdvVCLWriter::DefineInteger(int32_t& value) { Writer().WriteInteger(value); }

void TAdvVCLWriter::DefineInteger64(int64_t& value) { Writer().WriteInteger(value); }

void TAdvVCLWriter::DefineCardinal(uint32_t& value) {
  // Widening from the unsigned type keeps large values positive: 4294967295 is written as that
  // number, not as -1.
  Writer().WriteInteger(static_cast<int64_t>(value));
}

void TAdvVCLWriter::DefineInteger16(int16_t& value) {
  // Going through uint16_t writes the bit pattern as a number from 0 to 65535, so -1 is written as
  // 65535. The reader's matching casts turn it back into -1.
  Writer().WriteInteger(static_cast<uint16_t>(value));
}

void TAdvVCLWriter::DefineInteger8(uint8_t& value) { Writer().WriteInteger(value); }

void TAdvVCLWriter::DefineEnumerated(uint8_t& value) { Writer().WriteInteger(value); }

void TAdvVCLWriter::DefineSet(void* value, int32_t size) {
  // Checked before the size is cast to size_t below, where a negative number would become a huge
  // byte count.
  if (size < 0) Error("DefineSet", "Invalid set size " + std::to_string(size));
  // Starts at zero so that a set shorter than four bytes leaves the remaining bits clear. On a
  // little-endian machine a one-byte set holding 0x05 is written as the integer 5.
  uint32_t bits = 0;
  std::memcpy(&bits, value, static_cast<std::size_t>(std::min<int32_t>(size, 4)));
  Writer().WriteInteger(static_cast<int64_t>(bits));
}

void TAdvVCLWriter::DefineReal(double& value) { Writer().WriteFloat(value); }

void TAdvVCLWriter::DefineBoolean(bool& value) { Writer().WriteBoolean(value); }

void TAdvVCLWriter::DefineCharacter(char& value) { Writer().WriteChar(value); }

void TAdvVCLWriter::DefineShortString(std::string& value) {
  Writer().WriteString(std::string_view(value).substr(0, ShortStringLength(value)));
}

void TAdvVCLWriter::DefineString(std::string& value) { Writer().WriteString(value); }

void TAdvVCLWriter::DefineClass(std::string& name) { Writer().WriteString(name); }

void TAdvVCLWriter::DefineObject(TAdvObject*& object, const TAdvClassInfo& /*expected*/) {
  if (!object) {
    Writer().WriteIdent("Nil");
    return;
  }
  // Conversion and level guard both come before the identifier, so a failure in either leaves no
  // half-written object in the stream.
  TAdvPersistent& persistent = AsPersistent(*object, object->ClassName());
  TObjectLevel level(*this);
  Writer().WriteIdent("Class");
  // The reader compares this name with GetClassName of the object it holds, so both sides have to
  // use the same call.
  std::string name = object->GetClassName();
  DefineClass(name);
  persistent.Save(*this);
}

// --- Reader -----------------------------------------------------------------

TPropertyReader& TAdvVCLReader::Reader() {
  if (!component_reader_) Error("Define", "No component reader.");
  return *component_reader_;
}

void TAdvVCLReader::Transfer(void* /*buffer*/, int32_t /*count*/) {
  Error("Define", kNotImplemented);
}

void TAdvVCLReader::DefineValue(TAdvFilerType /*type*/) { Error("DefineValue", kNotImplemented); }

void TAdvVCLReader::DefineBinary(void* /*buffer*/, int32_t /*count*/) {
  Error("DefineBinary", kNotImplemented);
}

// Looks at the next value without consuming it. The answer is the stored width, not the Define
// that wrote the value: since integers take the smallest kind that holds them, a 5 from
// DefineInteger64 shows up as Integer8.
TAdvFilerType TAdvVCLReader::Peek() { return FilerTypeOfPropertyKind(Reader().NextValue()); }

void TAdvVCLReader::DefineBegin() { Reader().ReadListBegin(); }

void TAdvVCLReader::DefineEnd() { Reader().ReadListEnd(); }

void TAdvVCLReader::DefineInteger(int32_t& value) {
  value = static_cast<int32_t>(Reader().ReadInteger());
}

void TAdvVCLReader::DefineInteger64(int64_t& value) { value = Reader().ReadInteger(); }

void TAdvVCLReader::DefineCardinal(uint32_t& value) {
  value = static_cast<uint32_t>(Reader().ReadInteger());
}

void TAdvVCLReader::DefineInteger16(int16_t& value) {
  // Cuts to 16 bits first and then reinterprets the sign: 65535 becomes 0xFFFF and then -1.
  value = static_cast<int16_t>(static_cast<uint16_t>(Reader().ReadInteger()));
}

void TAdvVCLReader::DefineInteger8(uint8_t& value) {
  value = static_cast<uint8_t>(Reader().ReadInteger());
}

void TAdvVCLReader::DefineEnumerated(uint8_t& value) {
  value = static_cast<uint8_t>(Reader().ReadInteger());
}

void TAdvVCLReader::DefineSet(void* value, int32_t size) {
  if (size < 0) Error("DefineSet", "Invalid set size " + std::to_string(size));
  const auto bits = static_cast<uint32_t>(Reader().ReadInteger());
  // Copies back no more than the four bytes the integer carries, and no more than the set's own
  // size, so a one-byte set takes just the first byte of bits.
  std::memcpy(value, &bits, static_cast<std::size_t>(std::min<int32_t>(size, 4)));
}

void TAdvVCLReader::DefineReal(double& value) { value = Reader().ReadFloat(); }

void TAdvVCLReader::DefineBoolean(bool& value) { value = Reader().ReadBoolean(); }

void TAdvVCLReader::DefineCharacter(char& value) { value = Reader().ReadChar(); }

void TAdvVCLReader::DefineShortString(std::string& value) {
  value = Reader().ReadString();
  // The stream may hold a longer string than a short string can: 300 characters are cut to 255.
  value.resize(ShortStringLength(value));
}

void TAdvVCLReader::DefineString(std::string& value) { value = Reader().ReadString(); }

void TAdvVCLReader::DefineClass(std::string& name) { name = Reader().ReadString(); }

void TAdvVCLReader::DefineObject(TAdvObject*& object, const TAdvClassInfo& expected) {
  const std::string identifier = Reader().ReadIdent();
  // "Nil" is accepted in any case, while "Class" below must match exactly. The variable owns its
  // object, so the object is released before the pointer is cleared.
  if (AsciiEqualsIgnoreCase(identifier, "Nil")) {
    AdvFree(object);
    object = nullptr;
    return;
  }
  if (identifier != "Class") {
    Error("DefineObject", "Expected an object or nil, but found '" + identifier + "'");
  }
  // Nested objects are read by recursion: bound it as the other readers do.
  TObjectLevel level(*this);
  std::string name;
  DefineClass(name);
  // A held object is loaded in place, so its address stays the same for whoever else refers to it.
  // The name is compared before Load, so a mismatch raises with the object's fields untouched.
  if (object) {
    const std::string held = object->GetClassName();
    if (held != name)
      Error("DefineObject", "Expected object " + held + " but found object " + name);
    AsPersistent(*object, held).Load(*this);
    return;
  }
  // The reference owns the new object until Load has finished. If Load raises, the object is
  // released and the caller's variable stays empty; on success, release hands ownership to that
  // variable.
  TRef<TAdvPersistent> made = MakeStoredObject(name, expected);
  made->Load(*this);
  object = made.release();
}
