/*
 * Converts bytes and text between plain and escaped or packed forms, each routine making one pass
 * from left to right. The Base64 and uuencode routines write into a buffer owned by the caller,
 * who must size it beforehand, while the others build and return a string. Decoding Base64 uses a
 * reverse table derived at compile time from the encoding alphabet, so the two directions cannot
 * drift apart. The two HTML encoders share one loop and differ in a flag for quotes. The decoders
 * skip, drop or zero malformed input instead of reporting it, so a caller sees no error.
 */
#include "foundation/support/AdvEncodings.h"

#include <array>
#include <cstdint>
#include <utility>

#include "foundation/support/AdvStrings.h"

namespace {

// A character's position is its six-bit value, so the order must not change; the reverse table
// follows from it.
constexpr char kBase64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr int8_t kNotBase64 = -1;

constexpr std::array<int8_t, 256> MakeBase64Values() {
  std::array<int8_t, 256> values{};
  // Each entry is marked first because 0 is a real value, that of 'A', and cannot stand for "not
  // in the alphabet".
  for (int8_t& value : values) value = kNotBase64;
  for (int i = 0; i < 64; ++i) values[static_cast<uint8_t>(kBase64Alphabet[i])] = int8_t(i);
  return values;
}
constexpr std::array<int8_t, 256> kBase64Values = MakeBase64Values();

// A uuencoded character's six bits: 96 is 0, 33..95 are 1..63, all else 0.
uint32_t UUValue(char c) {
  // The unsigned cast puts bytes above 127 outside the range even where char is signed. 'M' is
  // code 77 and gives 45; a blank and code 96 both fall through to 0.
  auto code = static_cast<uint8_t>(c);
  return code >= 33 && code <= 95 ? code - 32u : 0u;
}

void AppendHexEscape(std::string& out, char prefix, uint8_t byte) {
  out += prefix;
  out += ByteToHex(byte);
}

// The replacement of `c` for HTML, or null when it stays; `attribute` adds the
// quotes.
const char* HTMLEntity(char c, bool attribute) {
  switch (c) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '"':
      return attribute ? "&quot;" : nullptr;
    case '\'':
      // The numeric form is used because HTML 4 does not define the name "&apos;".
      return attribute ? "&#39;" : nullptr;
    default:
      return nullptr;
  }
}

std::string EncodeHTMLWith(std::string_view text, bool attribute) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Each input character is judged once and the output is not read again, so the '&' of a new
    // entity is not escaped. An entity already in the input is: "&lt;" becomes "&amp;lt;".
    if (const char* entity = HTMLEntity(c, attribute))
      out += entity;
    else
      out += c;
  }
  return out;
}

bool URLKeeps(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    // Keeping '%' lets escapes already in the text pass unchanged, so "%20" does not become
    // "%2520".
    case '%':
    case '.':
    case '/':
    case ':':
    case ';':
    case '?':
      return true;
    default:
      return false;
  }
}

}  // namespace

// Adding 2 before dividing rounds up to whole groups: 4 bytes make 2 groups, 8 characters.
std::size_t Base64EncodedLength(std::size_t count) { return 4 * ((count + 2) / 3); }

std::size_t Base64EncodeBlock(const void* bytes, char* buffer, std::size_t count) {
  const auto* in = static_cast<const uint8_t*>(bytes);
  char* out = buffer;
  std::size_t i = 0;
  // Comparing i + 3 with the count, rather than i with count - 3, avoids unsigned wrap-around for
  // fewer than three bytes.
  for (; i + 3 <= count; i += 3) {
    // Three bytes form one 24-bit number that is cut into four six-bit indexes: "Man" is 0x4D616E
    // and gives "TWFu".
    uint32_t group = (uint32_t(in[i]) << 16) | (uint32_t(in[i + 1]) << 8) | in[i + 2];
    *out++ = kBase64Alphabet[(group >> 18) & 0x3F];
    *out++ = kBase64Alphabet[(group >> 12) & 0x3F];
    *out++ = kBase64Alphabet[(group >> 6) & 0x3F];
    *out++ = kBase64Alphabet[group & 0x3F];
  }
  std::size_t rest = count - i;
  if (rest > 0) {
    // Missing bytes count as zero bits and '=' replaces the characters they would fill: the single
    // byte 'M' (77) gives indexes 19 and 16, so "TQ==".
    uint32_t group = uint32_t(in[i]) << 16;
    if (rest == 2) group |= uint32_t(in[i + 1]) << 8;
    *out++ = kBase64Alphabet[(group >> 18) & 0x3F];
    *out++ = kBase64Alphabet[(group >> 12) & 0x3F];
    *out++ = rest == 2 ? kBase64Alphabet[(group >> 6) & 0x3F] : '=';
    *out++ = '=';
  }
  return static_cast<std::size_t>(out - buffer);
}

std::size_t Base64DecodeBuffer(const char* text, void* buffer, std::size_t length) {
  auto* out = static_cast<uint8_t*>(buffer);
  uint8_t* const start = out;
  uint32_t group = 0;
  // Counts the alphabet characters held in the group, and after the loop tells how long the last
  // group is. "TQ" leaves 19 * 64 + 16 = 1232, and shifting out the 4 padding bits restores 77.
  int filled = 0;
  for (std::size_t i = 0; i < length; ++i) {
    if (text[i] == '=') break;
    int8_t value = kBase64Values[static_cast<uint8_t>(text[i])];
    // A skipped character leaves the group as it is, so a line break may fall in the middle of
    // four characters.
    if (value == kNotBase64) continue;
    group = (group << 6) | uint32_t(value);
    if (++filled == 4) {
      *out++ = uint8_t(group >> 16);
      *out++ = uint8_t(group >> 8);
      *out++ = uint8_t(group);
      group = 0;
      filled = 0;
    }
  }
  // A short last group: two characters carry one byte, three carry two.
  if (filled == 2) {
    *out++ = uint8_t(group >> 4);
  } else if (filled == 3) {
    *out++ = uint8_t(group >> 10);
    *out++ = uint8_t(group >> 2);
  }
  // One leftover character holds only six bits, too few for a byte, and is ignored.
  return static_cast<std::size_t>(out - start);
}

std::size_t UUDecodeLine(const char* line, void* buffer, std::size_t length) {
  auto* out = static_cast<uint8_t*>(buffer);
  std::size_t count = length > 0 ? UUValue(line[0]) : 0;
  // A full line decodes 60 characters; a shorter count decodes the rest of the
  // line. Either way no more than 60 characters fit the 45 bytes.
  constexpr std::size_t kLineChars = kUULineBytes / 3 * 4;
  std::size_t chars = length > 0 ? length - 1 : 0;
  // This limit keeps the loop inside the buffer: 60 characters of 6 bits are exactly 45 bytes.
  if (chars > kLineChars) chars = kLineChars;
  std::size_t written = 0;
  uint32_t bits = 0;
  int held = 0;
  for (std::size_t i = 0; i < chars; ++i) {
    // Old bits are not masked off; they leave at the top of the 32-bit value, and the narrowing to
    // a byte below keeps just the eight wanted.
    bits = (bits << 6) | UUValue(line[1 + i]);
    held += 6;
    if (held >= 8) {
      held -= 8;
      out[written++] = uint8_t(bits >> held);
    }
  }
  // Bits short of a byte are moved to its high end and filled with zeros. After 60 characters none
  // are left over.
  if (held > 0 && written < kUULineBytes) out[written++] = uint8_t(bits << (8 - held));
  for (; written < kUULineBytes; ++written) out[written] = 0;
  // The answer is the count the line declares, not the bytes its characters carried: "M" alone
  // answers 45 with a buffer of zeros.
  return count < kUULineBytes ? count : kUULineBytes;
}

std::string QuotedPrintableDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c != '=') {
      out += c;
      ++i;
    } else if (text.size() - i < 3) {
      break;  // an escape cut short by the end of the text
    } else {
      char high = text[i + 1];
      char low = text[i + 2];
      // Both digits join into one byte, so "=3D" gives 3 * 16 + 13 = 61, the character '='. The
      // soft break adds nothing but still uses up its three characters.
      if (high != '\r' || low != '\n') out += char(HexDigitValue(high) << 4 | HexDigitValue(low));
      i += 3;
    }
  }
  return out;
}

std::string EncodeHTML(std::string_view text) { return EncodeHTMLWith(text, false); }

std::string EncodeHTMLAttribute(std::string_view text) { return EncodeHTMLWith(text, true); }

// The three replacements in their order ("&lt;", "&gt;", then "&amp;") equal
// one scan from the left: each pattern starts with '&', none holds '&' or ';'
// inside, and no replacement character can complete a later pattern.
std::string DecodeHTML(std::string_view text) {
  static constexpr std::pair<std::string_view, char> kEntities[] = {
      {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}};
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    bool replaced = false;
    if (text[i] == '&') {
      for (const auto& [entity, c] : kEntities) {
        // Near the end of the text substr gives a shorter piece, which simply does not match, so
        // no length check is needed.
        if (text.substr(i, entity.size()) == entity) {
          out += c;
          // Moving past the whole entity keeps the decoded character from starting another one.
          i += entity.size();
          replaced = true;
          break;
        }
      }
    }
    // An '&' that begins none of the entities is copied like any other character, which also moves
    // the scan on.
    if (!replaced) out += text[i++];
  }
  return out;
}

std::string URLEncode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (URLKeeps(c))
      out += c;
    else
      AppendHexEscape(out, '%', static_cast<uint8_t>(c));
  }
  return out;
}

std::string DecodeURL(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '%') {
      out += text[i++];
      continue;
    }
    // The subtraction cannot wrap, since i is below the size here.
    if (text.size() - i < 3) break;  // '%' with fewer than two characters after it
    uint8_t byte = 0;
    // The byte is added only when both characters are hex digits, but the three characters are
    // passed over either way: "a%zzb" gives "ab".
    if (HexPairToByte(text[i + 1], text[i + 2], byte)) out += static_cast<char>(byte);
    i += 3;
  }
  return out;
}

std::string EscapeAmpersands(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    out += c;
    if (c == '&') out += '&';
  }
  return out;
}

std::string UnescapeAmpersands(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    // Skips the second of a pair so that it cannot begin a new pair; a single '&' stays.
    if (text[i] == '&' && i + 1 < text.size() && text[i + 1] == '&') ++i;
  }
  return out;
}
