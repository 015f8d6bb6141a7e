// Reading the XML form (the layout is in AdvXMLFilers.h).

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <span>

#include "foundation/documents/AdvXMLFilers.h"
#include "foundation/objects/AsciiCase.h"
#include "foundation/persistence/AdvFactories.h"
#include "foundation/persistence/AdvPersistents.h"
#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvStrings.h"

namespace {

const TCharSet kDecimalSeparators(".,");

bool IsItemKey(std::string_view key) {
  return key.size() >= 5 && AsciiEqualsIgnoreCase(key.substr(0, 5), "Item[");
}

[[noreturn]] void InvalidInteger(std::string_view text) {
  throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
}

// Unsigned decimal up to 4294967295; a signed text down to -2147483648 (as
// an integer field of the same width reads) gives its 32-bit pattern.
uint32_t CardinalFromText(std::string_view text) {
  // Parsed in 64 bits so that the range is tested before narrowing: "-1" passes and becomes
  // 4294967295, while "4294967296" raises.
  const int64_t value = StringToInt64(text);
  if (value < INT32_MIN || value > UINT32_MAX) InvalidInteger(text);
  return static_cast<uint32_t>(value);
}

// Digits with at most one "." or "," (StringTryToReal), and around them an
// optional sign and an optional exponent ("E" or "e", optional sign,
// digits). Anything else, and a value out of the double range, reads as 0.
double RealFromText(std::string_view text) {
  // Example: "-1,5E3" sets negative and leaves "1,5E3"; the mantissa "1,5" and the exponent "3"
  // are joined as "1.5e3", parsed as 1500 and returned as -1500.
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const std::size_t e = text.find_first_of("eE");
  const std::string_view mantissa = text.substr(0, e);
  double value = 0;
  if (!StringTryToReal(mantissa, kDecimalSeparators, value)) return 0;
  // A mantissa without a digit, such as "." or the empty text, gives 0 whatever StringTryToReal
  // made of it.
  if (mantissa.find_first_of("0123456789") == std::string_view::npos) return 0;
  if (e != std::string_view::npos) {
    std::string_view exponent = text.substr(e + 1);
    std::string scientific(mantissa);
    for (char& c : scientific) {
      // std::from_chars takes only "." as the decimal point, whatever the locale.
      if (c == ',') c = '.';
    }
    scientific += 'e';
    if (!exponent.empty() && (exponent.front() == '-' || exponent.front() == '+')) {
      if (exponent.front() == '-') scientific += '-';
      exponent.remove_prefix(1);
    }
    if (exponent.empty() || exponent.find_first_not_of("0123456789") != std::string_view::npos) {
      return 0;
    }
    scientific += exponent;
    const char* end = scientific.data() + scientific.size();
    const auto result = std::from_chars(scientific.data(), end, value);
    // The number must use up the whole text, and a value out of range, as from "1E999", is an
    // error here and gives 0.
    if (result.ec != std::errc() || result.ptr != end) return 0;
  }
  return negative ? -value : value;
}

// The bytes of the first `length` digit pairs of `text` into `buffer`. The
// writer puts only upper-case hexadecimal digits there, so any other
// character means a damaged file, and raises rather than reading as 0.
void HexInto(const TAdvXMLReader& reader, const char* method, std::string_view text,
             uint8_t* buffer, std::size_t length) {
  // Only the digits that will be used are examined. substr stops at the end of the text, which
  // lets the odd last digit of a set through.
  const std::string_view digits = text.substr(0, 2 * length);
  // Tested before HexToBytes, so a damaged text leaves the buffer untouched.
  const std::size_t bad = digits.find_first_not_of("0123456789ABCDEFabcdef");
  if (bad != std::string_view::npos) {
    reader.Error(method, "Invalid hexadecimal digit '" + std::string(1, digits[bad]) +
                             "' at position " + std::to_string(bad + 1) + " of '" +
                             std::string(digits.substr(0, 64)) + "'");
  }
  HexToBytes(digits, std::span(buffer, length));
}

}  // namespace

TAdvXMLReader::TAdvXMLReader()
    : attributes_(MakeRef<TAdvXMLAttributes>()), parser_(MakeRef<TAdvXMLParser>()) {
  // Makes an absent attribute read as the empty text, which DefineClass relies on for an object
  // tag without "classname".
  attributes_->SetForced(true);
}

void TAdvXMLReader::SetStream(TAdvStream* stream) {
  inherited::SetStream(stream);
  parser_->SetStream(stream);
}

// The parser reads in blocks, so the stream itself is ahead of the values taken; the parser adds
// back the bytes it still holds.
int64_t TAdvXMLReader::StreamBytesLeft() const { return Stream() ? parser_->BytesLeft() : -1; }

TAdvFilerType TAdvXMLReader::Peek() {
  const std::string& tag = parser_->PeekTag();
  if (tag.empty() || tag.front() == '/') return TAdvFilerType::End;
  return FilerTypeFromName(tag);
}

void TAdvXMLReader::DefineBegin() {
  // The key must be examined before Field({}) clears it.
  const bool item = IsItemKey(PendingName());
  Field({});  // taken
  if (item) parser_->ConsumeOpen("item");
}

void TAdvXMLReader::DefineEnd() {
  const bool item = IsItemKey(PendingName());
  Field({});  // taken
  if (item) parser_->ConsumeClose("item");
}

// Serves the value elements other than strings. The result refers to text_, which the next value
// overwrites, so callers convert or copy it at once. A wrong close tag raises before the caller
// assigns, so its variable keeps the old value.
const std::string& TAdvXMLReader::ReadValue(std::string_view element) {
  Field({});  // keys are not compared
  parser_->ConsumeOpen(element);
  parser_->ReadText(text_);
  parser_->ConsumeClose(element);
  return text_;
}

const std::string& TAdvXMLReader::ReadString() {
  Field({});
  parser_->ConsumeOpen("string");
  // An empty element leaves its close tag peeked in the parser, where ConsumeClose finds it.
  parser_->ReadTextOrCDATA(text_);
  parser_->ConsumeClose("string");
  if (text_.find('&') != std::string::npos) text_ = DecodeHTML(text_);
  return text_;
}

void TAdvXMLReader::DefineInteger(int32_t& value) { value = StringToInteger(ReadValue("integer")); }

void TAdvXMLReader::DefineInteger64(int64_t& value) {
  value = StringToInt64(ReadValue("integer64"));
}

void TAdvXMLReader::DefineCardinal(uint32_t& value) {
  value = CardinalFromText(ReadValue("integer"));
}

void TAdvXMLReader::DefineInteger16(int16_t& value) {
  // Read as a 32-bit number first, since the writer stores the bits unsigned: a stored -1 is
  // "65535", which a signed 16-bit parse could not hold.
  value = static_cast<int16_t>(static_cast<uint16_t>(StringToInteger(ReadValue("integer16"))));
}

void TAdvXMLReader::DefineInteger8(uint8_t& value) {
  value = static_cast<uint8_t>(StringToInteger(ReadValue("integer8")));
}

void TAdvXMLReader::DefineEnumerated(uint8_t& value) {
  value = static_cast<uint8_t>(StringToInteger(ReadValue("enumerated")));
}

void TAdvXMLReader::DefineReal(double& value) { value = RealFromText(ReadValue("real")); }

void TAdvXMLReader::DefineBoolean(bool& value) {
  value = AsciiEqualsIgnoreCase(ReadValue("boolean"), "True");
}

void TAdvXMLReader::DefineCharacter(char& value) {
  const std::string& text = ReadString();
  value = text.empty() ? '\0' : text.front();
}

void TAdvXMLReader::DefineString(std::string& value) { value = ReadString(); }

void TAdvXMLReader::DefineShortString(std::string& value) {
  const std::string& text = ReadString();
  value.assign(text, 0, ShortStringLength(text));
}

void TAdvXMLReader::DefineBinary(void* buffer, int32_t count) {
  const std::string& text = ReadValue("binary");
  // A negative count is raised to 0 first, because as size_t it would become a huge length. For 7
  // digits and a count of 10 the length is 3, and the seventh digit is ignored.
  const std::size_t length =
      std::min(text.size() / 2, static_cast<std::size_t>(std::max(count, 0)));
  HexInto(*this, "DefineBinary", text, static_cast<uint8_t*>(buffer), length);
}

void TAdvXMLReader::DefineBinaryBytes(std::string& bytes, int32_t count) {
  const std::string& text = ReadValue("binary");
  const std::size_t length =
      std::min(text.size() / 2, static_cast<std::size_t>(std::max(count, 0)));
  // Sized by what the text holds, so a large count with a short element allocates only what was
  // stored.
  bytes.resize(length);
  HexInto(*this, "DefineBinary", text, reinterpret_cast<uint8_t*>(bytes.data()), length);
}

void TAdvXMLReader::DefineSet(void* value, int32_t size) {
  // Checked before the element is read: a negative size would turn into a huge length in the cast
  // below.
  if (size < 0) Error("DefineSet", "Invalid set size " + std::to_string(size));
  const std::string& text = ReadValue("set");
  // At most the set's size; a shorter text fills the first bytes (an odd last
  // digit as the high half of its byte).
  const std::size_t length = std::min((text.size() + 1) / 2, static_cast<std::size_t>(size));
  // Example: "A5F" with a size of 4 gives a length of 2 and the bytes A5 and F0; the other two
  // stay as they were.
  HexInto(*this, "DefineSet", text, static_cast<uint8_t*>(value), length);
}

void TAdvXMLReader::DefineClass(std::string& name) {
  Field({});
  parser_->ConsumeOpen("object", attributes_.get());
  name = attributes_->GetMatch("classname");
}

void TAdvXMLReader::DefineObject(TAdvObject*& object, const TAdvClassInfo& expected) {
  const TAdvFilerType type = Peek();
  if (type == TAdvFilerType::Nil) {
    Field({});
    // The whole element first: a damaged one must leave the held object alone.
    parser_->ConsumeOpen("nil");
    parser_->ConsumeClose("nil");
    AdvFree(object);
    object = nullptr;
    return;
  }
  if (type == TAdvFilerType::End) {
    Field({});  // a file written before the field existed: the variable stays as it is
    return;
  }
  if (type != TAdvFilerType::Object) {
    Error("DefineObject", "Expected an object or nil but found '" + parser_->PeekedTag() + "'");
  }
  std::string stored_name;
  // A virtual call: a translating reader replaces the name here, so both the match and the factory
  // below see the translated one.
  DefineClass(stored_name);
  TRef<TAdvPersistent> made;
  TAdvPersistent* target = nullptr;
  if (object) {
    // Tested before Load, so an object of another class is not touched.
    if (!Factory().Matches(&object->ClassType(), stored_name)) {
      Error("DefineObject", std::string("Expected object ") + object->ClassName() +
                                " but found object " + stored_name);
    }
    target = &AsPersistent(*object, object->ClassName());
  } else {
    // The new object stays in `made` until its close tag has been read; a raise in Load or
    // ConsumeClose leaves the variable null.
    made = MakeStoredObject(stored_name, expected);
    target = made.get();
  }
  // Load calls back into this reader for the fields and must stop right before the close tag
  // consumed next.
  target->Load(*this);
  parser_->ConsumeClose("object");
  if (made) object = made.release();
}

TTranslatedXMLReader::TTranslatedXMLReader() : translations_(MakeRef<TAdvStringMatch>()) {
  translations_->SetForced(true);
}

void TTranslatedXMLReader::AddTranslation(std::string_view stored_name,
                                          std::string_view class_name) {
  translations_->SetMatch(stored_name, class_name);
}

void TTranslatedXMLReader::DefineClass(std::string& name) {
  inherited::DefineClass(name);
  // One lookup, not a chain: with A to B and B to C, a stored A becomes B. The attribute in
  // Attributes() keeps the stored name.
  const std::string& translated = translations_->GetMatch(name);
  if (!translated.empty()) name = translated;
}
