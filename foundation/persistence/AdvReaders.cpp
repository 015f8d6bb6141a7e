/*
 * Reads the tagged form, in which each value starts with a type byte. DefineValue checks that byte
 * and the Define... methods then read the length and contents through Transfer. Peek takes the
 * byte from the stream early and holds it in the look-ahead, which DefineValue must consume before
 * anything else is read. Stored lengths are checked before they size memory or fill a caller's
 * buffer, and DefineObject recurses through the Load of the objects it fills or makes.
 */
#include "foundation/persistence/AdvReaders.h"

#include <algorithm>
#include <span>
#include <typeinfo>

#include "foundation/objects/AsciiCase.h"
#include "foundation/persistence/AdvPersistents.h"
#include "foundation/streams/AdvStreams.h"

// A type byte peeked from the old stream would otherwise be taken as the first one of the new
// stream.
void TAdvReader::SetStream(TAdvStream* stream) {
  TAdvFiler::SetStream(stream);
  ClearLookAhead();
}

// A count of zero returns before the stream is looked at, so empty values need no special case.
// The look-ahead is not consulted here.
void TAdvReader::Transfer(void* buffer, int32_t count) {
  if (count <= 0) return;
  TAdvStream* stream = Stream();
  if (!stream) Error("Transfer", "No stream to read from.");
  stream->Read(buffer, count);
}

TAdvFilerType TAdvReader::Peek() {
  if (!HasLookAhead()) {
    uint8_t code = 0;
    Transfer(&code, 1);
    look_ahead_ = code;
  }
  return static_cast<TAdvFilerType>(look_ahead_);
}

void TAdvReader::DefineValue(TAdvFilerType expected) {
  int found;
  if (HasLookAhead()) {
    // Taken before the comparison, so a mismatch uses up the byte as well.
    found = look_ahead_;
    ClearLookAhead();
  } else {
    uint8_t code = 0;
    Transfer(&code, 1);
    found = code;
  }
  if (found != static_cast<int>(expected)) {
    Error("DefineValue",
          "Expected '" + FilerTypeName(expected) + "', but found '" + FilerTypeName(found) + "'");
  }
}

// Refusing negative lengths here matters because ReadText converts the length to an unsigned size,
// where -1 would become enormous.
void TAdvReader::CheckLength(const char* method, int64_t length) {
  if (length < 0) Error(method, "Invalid stored length " + std::to_string(length));
  // A short value that the stream does not hold fails on reading; a longer one
  // is read in steps when the stream cannot tell its size.
  if (length <= kReadStep) return;
  const int64_t readable = StreamBytesLeft();
  if (readable >= 0 && length > readable) {
    Error(method, "Stored length " + std::to_string(length) + " exceeds the " +
                      std::to_string(readable) + " bytes left in the stream");
  }
}

void TAdvReader::ReadText(std::string& value, int32_t length) {
  if (length <= kReadStep) {
    value.resize(static_cast<std::size_t>(length));
    Transfer(value.data(), length);
    return;
  }
  // Growing by one step at a time means a false length costs at most about a step of memory beyond
  // the bytes really read. A length of two and a half steps takes three reads, the last of half a
  // step.
  value.clear();
  int32_t done = 0;
  while (done < length) {
    const int32_t step = std::min(kReadStep, length - done);
    value.resize(static_cast<std::size_t>(done) + static_cast<std::size_t>(step));
    Transfer(value.data() + done, step);
    done += step;
  }
}

void TAdvReader::DefineString(std::string& value) {
  DefineValue(TAdvFilerType::String);
  int32_t length = 0;
  TransferNumber(length);
  CheckLength("DefineString", length);
  ReadText(value, length);
}

namespace {

// The String values whole in `bytes` from its start, each handed to `add`;
// `typed` when the first one's type byte was taken already. Stops at what is
// not a whole String value. Answers the bytes used; `count` counts values.
std::size_t TakeBufferedStrings(std::span<const uint8_t> bytes, bool typed, int32_t& count,
                                const std::function<void(std::string_view)>& add) {
  std::size_t at = 0;
  for (;;) {
    const std::size_t head = typed ? 0 : 1;
    // `at` never passes the end, so the subtraction cannot wrap. An untyped "ab" takes 1 + 4 + 2 =
    // 7 bytes; with its type byte already taken, 6.
    if (bytes.size() - at < head + 4) return at;
    if (!typed && bytes[at] != static_cast<uint8_t>(TAdvFilerType::String)) return at;
    const uint8_t* length_at = bytes.data() + at + head;
    // Built low byte first, whatever the machine's byte order: 2, 1, 0, 0 gives 258.
    const auto length = static_cast<int32_t>(uint32_t{length_at[0]} | uint32_t{length_at[1]} << 8 |
                                             uint32_t{length_at[2]} << 16 |
                                             uint32_t{length_at[3]} << 24);
    // The sign is tested first, since the cast would turn a negative length into a huge one.
    if (length < 0 || bytes.size() - at - head - 4 < static_cast<std::size_t>(length)) return at;
    add(std::string_view(reinterpret_cast<const char*>(length_at + 4),
                         static_cast<std::size_t>(length)));
    at += head + 4 + static_cast<std::size_t>(length);
    ++count;
    typed = false;
  }
}

}  // namespace

// `add` gets a view into the stream's memory or into `value`, which the next round overwrites, so
// it must copy what it keeps. It must not read from the stream either, as Skip runs only after the
// calls.
int32_t TAdvReader::ReadStrings(const std::function<void(std::string_view)>& add) {
  // Descendants may store strings in another form, so only the exact class parses the raw bytes.
  if (typeid(*this) != typeid(TAdvReader)) return TAdvFiler::ReadStrings(add);
  TAdvStream* stream = Stream();
  if (!stream) Error("ReadStrings", "No stream to read from.");
  int32_t count = 0;
  std::string value;
  for (;;) {
    // A peeked type byte has left the stream already.
    const bool typed = HasLookAhead();
    if (typed && look_ahead_ != static_cast<int>(TAdvFilerType::String)) return count;
    const int32_t before = count;
    const std::size_t used = TakeBufferedStrings(stream->Buffered(), typed, count, add);
    // The peeked byte belongs to the first value. If that value was not whole in memory, the byte
    // stays for DefineString below.
    if (count > before && typed) ClearLookAhead();
    stream->Skip(static_cast<int32_t>(used));
    // What the memory does not hold whole (a value across blocks, another
    // type, a bad length) is read the ordinary way, which raises as it must.
    if (Peek() != TAdvFilerType::String) return count;
    DefineString(value);
    add(value);
    ++count;
  }
}

void TAdvReader::DefineShortString(std::string& value) {
  DefineValue(TAdvFilerType::ShortString);
  uint8_t length = 0;  // at most 255 bytes: nothing to check before reading
  Transfer(&length, 1);
  ReadText(value, length);
}

// Answers the stored length, which may be below `count`: with 10 bytes stored and room for 16,
// DefineBinary fills 10 and leaves the last 6 as they were, while DefineBinaryBytes sizes its
// string to 10.
int32_t TAdvReader::BinaryLength(int32_t count) {
  DefineValue(TAdvFilerType::Binary);
  int32_t length = 0;
  TransferNumber(length);
  CheckLength("DefineBinary", length);
  if (length > count) {
    Error("DefineBinary", "Stored length " + std::to_string(length) + " exceeds the room of " +
                              std::to_string(count) + " bytes");
  }
  return length;
}

void TAdvReader::DefineBinary(void* buffer, int32_t count) {
  Transfer(buffer, BinaryLength(count));
}

void TAdvReader::DefineBinaryBytes(std::string& bytes, int32_t count) {
  ReadText(bytes, BinaryLength(count));
}

void TAdvReader::DefineClass(std::string& name) {
  DefineValue(TAdvFilerType::Object);
  uint8_t length = 0;
  Transfer(&length, 1);
  ReadText(name, length);
}

// Nil releases the held object; a held object is loaded in place, so its pointer stays valid,
// which LoadFromStreamWith relies on; an empty variable receives a new object.
void TAdvReader::DefineObject(TAdvObject*& object, const TAdvClassInfo& expected) {
  const TAdvFilerType type = Peek();
  if (type == TAdvFilerType::Nil) {
    DefineValue(TAdvFilerType::Nil);
    AdvFree(object);
    object = nullptr;
    return;
  }
  if (type != TAdvFilerType::Object) {
    Error("DefineObject", "Expected an object or nil, but found '" + FilerTypeName(type) + "'");
  }
  // Lives until the method returns, so it spans the nested DefineObject calls that Load makes.
  TObjectLevel level(*this);
  std::string stored_name;
  DefineClass(stored_name);
  if (object) {
    const std::string held_name = object->GetClassName();
    if (!AsciiEqualsIgnoreCase(held_name, stored_name)) {
      Error("DefineObject", "Expected object " + held_name + " but found object " + stored_name);
    }
    AsPersistent(*object, held_name).Load(*this);
    return;
  }
  TRef<TAdvPersistent> made = MakeStoredObject(stored_name, expected);
  made->Load(*this);
  // Handed over only once Load has succeeded; if it raises, `made` releases the half-read object
  // and the variable stays null.
  object = made.release();
}

// Raises without reading, so no byte is held back from the stream.
TAdvFilerType TAdvBinaryReader::Peek() {
  Error("Peek", "No look ahead allowed on a binary reader.");
  return TAdvFilerType::Unknown;  // not reached
}
