#pragma once

// Value holders: single tagged values of any kind, read and written as a bare
// sequence of tagged values (the grammar is in AdvFilers.h) without the root
// object that TAdvPersistent::SaveToStream puts around its fields.
//
// A holder reads whatever value comes next: it takes the type from the
// filer's Peek and then the value. A list of holders reads one value, or, when
// the first value is Begin, everything up to the matching End, so
//
//   8 2 1 0 0 0 7 4 "TFoo" 8 3 1 0 0 0 "a" 9 9
//
// loads as the holders Begin, Integer 1, Object "TFoo" (whose own list holds
// Begin, String "a", End) and End.
//
// What each kind holds:
//   Boolean                          BooleanValue
//   Integer, Integer16, Integer8,
//   Enumerated, Character            IntegerValue (the byte 0..255 for the
//                                    one-byte kinds)
//   Integer64                        Integer64Value
//   Real                             RealValue
//   String, ShortString              StringValue
//   Object                           Holders: the object's class name as its
//                                    StoredClassName, its stored group
//                                    (Begin ... End) as holders
//   Nil, Begin, End                  nothing
//   Set                              nothing; written as a set of 0 bytes (the
//                                    size of a set is not stored, so a stored
//                                    set of more bytes cannot be read back)
//   Binary                           not supported: EAdvFiler "Binary not
//                                    supported"
//   any other code                   the code alone
//
// The XML form has no elements for Begin and End and writes an object's class
// name with its element, so there holders carry single values only: Boolean,
// Integer, Integer64, Integer16, Integer8, Enumerated, Real, String, Set and
// Nil read back as they were written; a Character or ShortString reads back
// as a String of the same text. An Object value raises EAdvFiler "Object
// values are not supported in the XML form" there, both ways; any other
// element (a close tag, an item, an unknown name, a comment) raises EAdvFiler
// "Expected a value but found '<name>'" on reading.
//
// Nothing is locked: a holder and its list belong to one thread at a time.

#include <cstdint>
#include <string>

#include "foundation/collections/AdvLists.h"
#include "foundation/objects/AdvFilerTypes.h"
#include "foundation/persistence/AdvPersistents.h"

class TAdvHolder;

// Groups nested deeper than this (Begin levels and objects together) raise
// EAdvFiler "Values nested deeper than 1024 levels" on reading.
inline constexpr int32_t kMaxHolderDepth = 1024;

// A list of holders that stands for a stored object or value group.
class TAdvHolders : public TAdvList {
  ADV_CLASS(TAdvHolders, TAdvList)
  ADV_RAISES(EAdvFiler)

  // Borrowed.
  TAdvHolder* GetHolder(int32_t index) const;
  const TAdvClassInfo& ItemClass() const override;

  // The class name of the object these holders stand for; empty for a plain
  // value group.
  const std::string& StoredClassName() const { return stored_class_name_; }
  void SetStoredClassName(std::string name) { stored_class_name_ = std::move(name); }
  // StoredClassName when set, else the class name.
  std::string GetClassName() const override;

  // Appends the next value, or the whole group when it starts with Begin (up
  // to its matching End). Stops after an End that leaves no group open, so a
  // stray End is read as one holder.
  void Load(TAdvFiler& filer) override;
  // Each holder's Save, in order, with nothing before or after.
  void Save(TAdvFiler& filer) override;

  // The holders alone, as the bare value sequence in the form of
  // `writer_class`: no root object around them.
  void SaveToStreamWith(TAdvStream* stream, TAdvClass writer_class) override;
  // Replaces the holders with every value of the stream in the form of
  // `reader_class`: Load is repeated until the stream ends, so a stream of
  // several top-level values loads whole.
  void LoadFromStreamWith(TAdvStream* stream, TAdvClass reader_class) override;
  // The tagged form of the two (the inherited SaveToFile and LoadFromFile
  // pass through them): a file that holds the bare value sequence, saved to
  // a new file beside the target and renamed over it.

  // The holders (cloned) and the stored class name.
  void Assign(const TAdvObject* source) override;

 private:
  std::string stored_class_name_;
};

class TAdvHolder : public TAdvPersistent {
  ADV_CLASS(TAdvHolder, TAdvPersistent)
  ADV_RAISES(EAdvFiler)

  TAdvHolder() = default;

  TAdvFilerType ValueType() const { return value_type_; }
  // No change when `type` is the held type. Otherwise the held values are
  // cleared (an object's holders released) and `type` is held; an Object type
  // starts with an empty holder list.
  void SetValueType(TAdvFilerType type);

  bool BooleanValue() const { return boolean_value_; }
  void SetBooleanValue(bool value) { boolean_value_ = value; }
  int32_t IntegerValue() const { return integer_value_; }
  void SetIntegerValue(int32_t value) { integer_value_ = value; }
  int64_t Integer64Value() const { return integer64_value_; }
  void SetInteger64Value(int64_t value) { integer64_value_ = value; }
  double RealValue() const { return real_value_; }
  void SetRealValue(double value) { real_value_ = value; }
  const std::string& StringValue() const { return string_value_; }
  void SetStringValue(std::string value) { string_value_ = std::move(value); }
  // The parts of an Object value (owned); none for any other type.
  TAdvHolders* Holders() const { return holders_.get(); }

  // Transfers the held value by ValueType (see the table above).
  void Define(TAdvFiler& filer) override;
  // Takes the type from the filer's Peek, then the value.
  void Load(TAdvFiler& filer) override;
  // An Object value: its class name (GetClassName of its holders) with
  // DefineClass, then its holders. Any other value: Define.
  void Save(TAdvFiler& filer) override;

  // The type and values of the source; an Object's holders are copied.
  void Assign(const TAdvObject* source) override;

 protected:
  ~TAdvHolder() override;

 private:
  TAdvFilerType value_type_ = TAdvFilerType::Unknown;
  bool boolean_value_ = false;
  int32_t integer_value_ = 0;
  int64_t integer64_value_ = 0;
  double real_value_ = 0;
  std::string string_value_;
  TRef<TAdvHolders> holders_;
};
