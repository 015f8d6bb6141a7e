#pragma once

// Filers: the one channel through which a persistent object reads and writes
// its fields. A class lists its fields once, in order, in
// TAdvPersistent::Define, each as Field(key) followed by one Define... call on
// a variable:
//
//   void TThing::Define(TAdvFiler& filer) {
//     inherited::Define(filer);
//     filer.Field("Name").DefineString(name_);
//     filer.Field("Count").DefineInteger(count_);
//   }
//
// The same list serves for reading and for writing: every Define... takes its
// variable by reference, a writer reads it and a reader fills it. The filer's
// class decides the direction and the form.
//
// The tagged binary form (TAdvWriter, TAdvReader) puts one type byte before
// every value and stores no keys, so the order of Define is the format. All
// numbers are little-endian:
//
//   value      := Boolean(1) u8 (0 false, 1 true)
//               | Integer(2) i32          (DefineInteger; DefineCardinal as u32)
//               | String(3) i32:n n*byte
//               | Real(4) f64             (IEEE 754)
//               | Binary(5) i32:n n*byte
//               | Enumerated(6) u8        (the ordinal)
//               | object | Nil(10)
//               | Integer64(11) i64 | Integer16(12) i16 | Integer8(13) u8
//               | ShortString(14) u8:n n*byte
//               | Set(15) size*byte       (size given by the caller; not stored)
//               | Character(16) u8
//               | Begin(8) | End(9)
//   object     := Object(7) u8:n n*byte(class name) Begin(8) value* End(9)
//
// The type code 0 (Unknown) is never written. A root object saved with
// TAdvPersistent::SaveToStream is one `object`; a TAdvStrings holding "ab" is
// the 24 bytes 7 11 "TAdvStrings" 8 8 3 2 0 0 0 "ab" 9 9.
//
// The plain binary form (TAdvBinaryWriter, TAdvBinaryReader) writes the same
// payloads without type bytes; Begin, End and Nil write nothing there, and
// objects cannot be read back in it (reading them needs a look-ahead).
//
// A filer does not own its stream; it and its stream belong to one thread for
// the duration of one load or save.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "foundation/objects/AdvExceptions.h"
#include "foundation/objects/AdvFilerTypes.h"
#include "foundation/objects/AdvObjects.h"

class TAdvPersistent;
class TAdvStream;

// The bytes of `text` a short string keeps: all of it up to 255 bytes,
// otherwise the longest prefix of at most 255 bytes that does not end inside
// a character, as the text reader takes characters (CharacterCutLength): a
// well-formed UTF-8 sequence is kept whole or not at all, any other byte is
// a character of its own.
std::size_t ShortStringLength(std::string_view text);

// Objects stored inside objects deeper than this are refused, on writing as
// on reading, so that a damaged or hostile file cannot exhaust the stack and
// no file is written that could not be read back.
inline constexpr int32_t kMaxObjectDepth = 256;

// Stored values longer than this are read in steps of it when the stream
// cannot tell how much it holds, so that a stored length never allocates
// more than one step beyond the bytes that really arrived.
inline constexpr int32_t kReadStep = 1 << 16;

class TAdvFiler : public TAdvObject {
  ADV_CLASS(TAdvFiler, TAdvObject)
  ADV_RAISES(EAdvFiler)

  // The virtual constructor: a new filer of `filer_class` (a descendant of
  // TAdvFiler) over `stream`, which must outlive it. The caller owns the filer.
  static TRef<TAdvFiler> CreateOn(TAdvClass filer_class, TAdvStream* stream);
  template <class T>
  static TRef<T> CreateOn(TAdvStream* stream) {
    return TRef<T>(static_cast<T*>(CreateOn(&T::ClassInfo(), stream).release()));
  }

  // Where the bytes go to or come from; not linked.
  virtual void SetStream(TAdvStream* stream) { stream_ = stream; }
  TAdvStream* Stream() const { return stream_; }

  // Moves raw bytes to or from the stream; does nothing in the base.
  virtual void Transfer(void* /*buffer*/, int32_t /*count*/) {}

  // Sets the key of the next value and returns the filer, so that calls chain
  // as filer.Field("Key").DefineInteger(value). Only forms that store keys
  // (the XML form) use it.
  virtual TAdvFiler& Field(std::string_view name) {
    pending_name_.assign(name);
    return *this;
  }
  // The pending key, which is then cleared.
  virtual std::string TakeField();
  const std::string& PendingName() const { return pending_name_; }

  // Writes or checks the type byte of the next value; does nothing in the base.
  virtual void DefineValue(TAdvFilerType /*type*/) {}

  // The type of the next value, without consuming it (also known as
  // PeekValue). Only readers look ahead: the base raises "No look ahead allowed
  // on this filer.". Declared here so that Load(TAdvFiler&) can test for an End
  // or an optional trailing field without a cast.
  virtual TAdvFilerType Peek();

  // Each of these calls DefineValue with its type code, then transfers the
  // value (see the grammar above).
  virtual void DefineBegin();
  virtual void DefineEnd();
  virtual void DefineInteger(int32_t& value);
  virtual void DefineInteger64(int64_t& value);
  virtual void DefineCardinal(uint32_t& value);
  virtual void DefineInteger16(int16_t& value);
  virtual void DefineInteger8(uint8_t& value);
  virtual void DefineReal(double& value);
  virtual void DefineBoolean(bool& value);
  virtual void DefineCharacter(char& value);
  // Strings, binaries and class names have a length before their bytes; the
  // base writes only the type code, the forms transfer the payload.
  virtual void DefineShortString(std::string& value);
  virtual void DefineString(std::string& value);
  // Reads the String values that come next, up to a value of another type
  // (left for the next Define), handing each to `add`, and answers how many:
  // for the values of a list. The base Peeks and DefineStrings each.
  virtual int32_t ReadStrings(const std::function<void(std::string_view)>& add);
  // `count` bytes at `buffer`. On reading the stored length decides how many
  // bytes are read; a stored length above `count` is an error, so a class
  // stores the size of a binary field in a field before it.
  virtual void DefineBinary(void* buffer, int32_t count);
  // A binary value whose room is not yet allocated: on writing, the `count`
  // bytes of `bytes`; on reading, `bytes` becomes the stored bytes (at most
  // `count`), grown only as they arrive. The base, for filers that read into
  // a fixed room, sizes `bytes` to `count` and calls DefineBinary.
  virtual void DefineBinaryBytes(std::string& bytes, int32_t count);
  virtual void DefineEnumerated(uint8_t& value);
  // Exactly `size` bytes; the size is not stored.
  virtual void DefineSet(void* value, int32_t size);
  // A class name (writer and reader only; nothing in the base).
  virtual void DefineClass(std::string& /*name*/) {}

  // An object field. `object` holds one reference that the variable owns (or
  // none). A writer stores the object (or Nil). A reader fills a held object
  // in place (its class name must equal the stored one), releases it when Nil
  // is stored, or makes a new object through the class factory when the
  // variable is empty; a made object must be of class `expected` or a
  // descendant, so a stored name never turns into an object of another kind.
  virtual void DefineObject(TAdvObject*& object, const TAdvClassInfo& expected);
  void DefineObject(TAdvObject*& object) { DefineObject(object, TAdvObject::ClassInfo()); }

  // Typed forms: the object made on reading must be a T. The variable takes
  // what the filer left even when it raises, so it never keeps an object the
  // filer released.
  template <class T>
  void DefineObject(T*& object) {
    TAdvObject* held = object;
    try {
      DefineObject(held, T::ClassInfo());
    } catch (...) {
      object = static_cast<T*>(held);
      throw;
    }
    object = static_cast<T*>(held);
  }
  template <class T>
  void DefineObject(TRef<T>& object) {
    TAdvObject* held = object.get();
    try {
      DefineObject(held, T::ClassInfo());
    } catch (...) {
      TakeHeld(object, held);
      throw;
    }
    TakeHeld(object, held);
  }

  // An enumeration stored as its one-byte ordinal.
  template <class E>
  requires std::is_enum_v<E>
  void DefineEnumerated(E& value) {
    auto ordinal = static_cast<uint8_t>(value);
    DefineEnumerated(ordinal);
    value = static_cast<E>(ordinal);
  }

  // A set (any plain bit block) stored as its bytes.
  template <class S>
  requires(std::is_trivially_copyable_v<S> && !std::is_pointer_v<S>) void DefineSet(S& value) {
    DefineSet(&value, static_cast<int32_t>(sizeof(S)));
  }

  // Exactly the bytes the stream still holds for reading (its BytesLeft); -1
  // when unknown or there is no stream. Readers bound every stored length by
  // it before they allocate, and read in steps of kReadStep when it is
  // unknown. Readers that read ahead count what they hold too.
  virtual int64_t StreamBytesLeft() const;

 protected:
  // Counts one object being read or written, inside those that are, for as
  // long as it lives; one more than kMaxObjectDepth raises "Objects are
  // nested deeper than 256 levels" (method "DefineObject").
  class TObjectLevel {
   public:
    explicit TObjectLevel(TAdvFiler& filer);
    ~TObjectLevel() { --filer_.object_depth_; }
    TObjectLevel(const TObjectLevel&) = delete;
    TObjectLevel& operator=(const TObjectLevel&) = delete;

   private:
    TAdvFiler& filer_;
  };

  // The object as a persistent one; an object of another kind raises
  // "Object <name> is not persistent" (method "DefineObject").
  TAdvPersistent& AsPersistent(TAdvObject& object, std::string_view name) const;
  // A new object of the class the factory registers under `stored_name`,
  // which is checked before anything is made of it: none registered raises
  // the factory's "Unknown class <name>"; a class that is not `expected` or a
  // descendant raises "Expected object <expected> but found object <name>",
  // one that is not persistent "Object <name> is not persistent".
  TRef<TAdvPersistent> MakeStoredObject(const std::string& stored_name,
                                        const TAdvClassInfo& expected) const;

  // Moves a number through Transfer as little-endian bytes. One call serves
  // both directions: a writer sends the value, a reader overwrites it.
  template <class T>
  requires std::is_arithmetic_v<T>
  void TransferNumber(T& value) {
    if constexpr (std::endian::native == std::endian::little || sizeof(T) == 1) {
      Transfer(&value, sizeof(T));
    } else {
      unsigned char bytes[sizeof(T)];
      std::memcpy(bytes, &value, sizeof(T));
      std::reverse(bytes, bytes + sizeof(T));
      Transfer(bytes, sizeof(T));
      std::reverse(bytes, bytes + sizeof(T));
      std::memcpy(&value, bytes, sizeof(T));
    }
  }

 private:
  // Puts `held` into `object`, whose old object the filer has released when
  // they differ (or it never held one).
  template <class T>
  static void TakeHeld(TRef<T>& object, TAdvObject* held) {
    if (held == object.get()) return;
    object.release();
    object.reset(static_cast<T*>(held));
  }

  TAdvStream* stream_ = nullptr;
  std::string pending_name_;
  int32_t object_depth_ = 0;
};

// Descendants that override one of the overloaded Define... operations bring
// the typed forms back into scope with this.
#define ADV_FILER_OVERLOADS          \
  using TAdvFiler::DefineObject;     \
  using TAdvFiler::DefineEnumerated; \
  using TAdvFiler::DefineSet
