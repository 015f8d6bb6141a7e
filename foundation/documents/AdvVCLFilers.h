#pragma once

// The component filers: a persistent object's Define list carried as one
// property of a control, inside the user interface's own property stream.
// TAdvVCLWriter and TAdvVCLReader map every Define... onto one call of a
// property writer or reader (TPropertyWriter, TPropertyReader below); the
// widgets layer implements those over a QDataStream, so that a control keeps
// the object as one QByteArray property (foundation/widgets/QtPropertyStreams.h).
//
//   filer operation            writing                     reading
//   DefineBegin / DefineEnd    list begin / list end       list begin / list end
//   DefineBoolean              boolean                     boolean
//   DefineInteger              integer                     integer
//   DefineCardinal             integer (high half 0)       integer, cut to 32 bits
//   DefineInteger64            integer                     integer
//   DefineInteger16, DefineInteger8, DefineEnumerated
//                              integer of the unsigned     integer, cut to the width
//                              value
//   DefineSet                  integer of the set's first  integer
//                              32 bits
//   DefineReal                 float                       float
//   DefineCharacter            character                   character
//   DefineString, DefineShortString, DefineClass
//                              string                      string (cut to 255 bytes
//                                                          for a short string)
//   DefineObject of no object  identifier "Nil"
//   DefineObject of an object  identifier "Class", its class name, its Save
//
// Integers travel as 64-bit values, so every integer written reads back.
// Transfer, DefineValue and DefineBinary have no form here: "Not
// implemented.".

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/persistence/AdvReaders.h"
#include "foundation/persistence/AdvWriters.h"

// The kinds of value a property stream holds, by the ordinals the stream
// stores.
enum class TPropertyValueKind : uint8_t {
  Null = 0,  // the end of a list
  List = 1,
  Int8 = 2,
  Int16 = 3,
  Int32 = 4,
  Extended = 5,
  String = 6,
  Ident = 7,
  False = 8,
  True = 9,
  Binary = 10,
  Set = 11,
  LongString = 12,
  Nil = 13,
  Collection = 14,
  Single = 15,
  Currency = 16,
  Date = 17,
  WideString = 18,
  Int64 = 19,
  Utf8String = 20,
  Double = 21,
};

// The filer type code of the next value of a given kind (see Peek).
TAdvFilerType FilerTypeOfPropertyKind(uint8_t ordinal);

// The user interface's property writer. Failures raise its own exceptions.
class TPropertyWriter {
 public:
  virtual ~TPropertyWriter() = default;
  virtual void WriteListBegin() = 0;
  virtual void WriteListEnd() = 0;
  virtual void WriteBoolean(bool value) = 0;
  // In the smallest integer kind that holds it.
  virtual void WriteInteger(int64_t value) = 0;
  virtual void WriteFloat(double value) = 0;
  virtual void WriteChar(char value) = 0;
  virtual void WriteString(std::string_view value) = 0;
  virtual void WriteIdent(std::string_view value) = 0;
};

// The user interface's property reader. A value of another kind than asked
// for raises its own exception.
class TPropertyReader {
 public:
  virtual ~TPropertyReader() = default;
  // The ordinal of the next value's kind, without reading it.
  virtual uint8_t NextValue() = 0;
  virtual void ReadListBegin() = 0;
  virtual void ReadListEnd() = 0;
  virtual bool ReadBoolean() = 0;
  // Any integer kind.
  virtual int64_t ReadInteger() = 0;
  virtual double ReadFloat() = 0;
  virtual char ReadChar() = 0;
  virtual std::string ReadString() = 0;
  virtual std::string ReadIdent() = 0;
};

class TAdvVCLWriter : public TAdvWriter {
  ADV_CLASS(TAdvVCLWriter, TAdvWriter)
  ADV_FILER_OVERLOADS;

  // The property writer (not owned; it outlives the filer's use).
  TPropertyWriter* ComponentWriter() const { return component_writer_; }
  virtual void SetComponentWriter(TPropertyWriter* writer) { component_writer_ = writer; }

  void Transfer(void* buffer, int32_t count) override;
  void DefineValue(TAdvFilerType type) override;
  void DefineBegin() override;
  void DefineEnd() override;
  void DefineInteger(int32_t& value) override;
  void DefineInteger64(int64_t& value) override;
  void DefineCardinal(uint32_t& value) override;
  void DefineInteger16(int16_t& value) override;
  void DefineInteger8(uint8_t& value) override;
  void DefineReal(double& value) override;
  void DefineBoolean(bool& value) override;
  void DefineCharacter(char& value) override;
  void DefineShortString(std::string& value) override;
  void DefineString(std::string& value) override;
  void DefineBinary(void* buffer, int32_t count) override;
  void DefineEnumerated(uint8_t& value) override;
  void DefineSet(void* value, int32_t size) override;
  void DefineClass(std::string& name) override;
  void DefineObject(TAdvObject*& object, const TAdvClassInfo& expected) override;

 private:
  TPropertyWriter& Writer();
  TPropertyWriter* component_writer_ = nullptr;
};

class TAdvVCLReader : public TAdvReader {
  ADV_CLASS(TAdvVCLReader, TAdvReader)
  ADV_FILER_OVERLOADS;

  // The property reader (not owned; it outlives the filer's use).
  TPropertyReader* ComponentReader() const { return component_reader_; }
  virtual void SetComponentReader(TPropertyReader* reader) { component_reader_ = reader; }

  void Transfer(void* buffer, int32_t count) override;
  void DefineValue(TAdvFilerType type) override;
  // The filer code of the next value (FilerTypeOfPropertyKind).
  TAdvFilerType Peek() override;
  void DefineBegin() override;
  void DefineEnd() override;
  void DefineInteger(int32_t& value) override;
  void DefineInteger64(int64_t& value) override;
  void DefineCardinal(uint32_t& value) override;
  void DefineInteger16(int16_t& value) override;
  void DefineInteger8(uint8_t& value) override;
  void DefineReal(double& value) override;
  void DefineBoolean(bool& value) override;
  void DefineCharacter(char& value) override;
  void DefineShortString(std::string& value) override;
  void DefineString(std::string& value) override;
  void DefineBinary(void* buffer, int32_t count) override;
  void DefineEnumerated(uint8_t& value) override;
  void DefineSet(void* value, int32_t size) override;
  void DefineClass(std::string& name) override;
  // Reads an identifier: "Nil" (any case) releases the held object and
  // empties the variable; any other but "Class" raises "Expected an object or
  // nil, but found '%s'". "Class": the class name follows; a held object must
  // have exactly that name ("Expected object %s but found object %s"), an
  // empty variable gets a new object of that class (which must be `expected`
  // or a descendant); then the object's Load.
  void DefineObject(TAdvObject*& object, const TAdvClassInfo& expected) override;

 private:
  TPropertyReader& Reader();
  TPropertyReader* component_reader_ = nullptr;
};
