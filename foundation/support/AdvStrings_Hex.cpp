/*
 * Turns bytes into upper-case hexadecimal text and back. Both encoders for whole values build on
 * one appender that emits the high half first, and the decoders share one digit test, which either
 * reports a bad character or lets it count as 0.
 */
#include <string>

#include "foundation/support/AdvStrings.h"

// Hexadecimal forms of bytes and integers.

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendByte(std::string& out, uint8_t value) {
  out += kHexDigits[value >> 4];
  out += kHexDigits[value & 15];
}

}  // namespace

// Writes value only on success, so a caller's earlier content survives a false result.
bool HexDigitTryValue(char c, uint8_t& value) {
  if (c >= '0' && c <= '9') {
    value = static_cast<uint8_t>(c - '0');
  } else if (c >= 'A' && c <= 'F') {
    value = static_cast<uint8_t>(c - 'A' + 10);
  } else if (c >= 'a' && c <= 'f') {
    value = static_cast<uint8_t>(c - 'a' + 10);
  } else {
    return false;
  }
  return true;
}

uint8_t HexDigitValue(char c) {
  uint8_t value = 0;
  return HexDigitTryValue(c, value) ? value : 0;
}

bool HexPairToByte(char high, char low, uint8_t& value) {
  uint8_t h = 0;
  uint8_t l = 0;
  if (!HexDigitTryValue(high, h) || !HexDigitTryValue(low, l)) return false;
  // Both digits are known good here; 'A' and '5' give 10 << 4 | 5 = 165.
  value = static_cast<uint8_t>(h << 4 | l);
  return true;
}

void HexToBytes(std::string_view text, std::span<uint8_t> buffer) {
  std::size_t written = 0;
  for (std::size_t i = 0; i < text.size() && written < buffer.size(); i += 2) {
    uint8_t high = HexDigitValue(text[i]);
    // "ABC" decodes to AB and C0. Buffer bytes past the end of the text keep their old content.
    uint8_t low = i + 1 < text.size() ? HexDigitValue(text[i + 1]) : 0;
    buffer[written++] = static_cast<uint8_t>(high << 4 | low);
  }
}

int64_t HexToInt64(std::string_view text) {
  uint64_t value = 0;  // unsigned, so that overflow wraps
  // A non-hex character still shifts the value: "1G" gives 16.
  for (char c : text) value = value * 16 + HexDigitValue(c);
  return static_cast<int64_t>(value);
}

std::string BytesToHex(const void* data, std::size_t count) {
  std::string result;
  result.reserve(count * 2);
  const auto* bytes = static_cast<const uint8_t*>(data);
  for (std::size_t i = 0; i < count; ++i) AppendByte(result, bytes[i]);
  return result;
}

std::string ByteToHex(uint8_t value) {
  std::string result;
  AppendByte(result, value);
  return result;
}

std::string IntegerBytesToHex(int32_t value) {
  // Unsigned, so the right shifts bring in zeros for negative values too: -2 gives "FEFFFFFF".
  auto bits = static_cast<uint32_t>(value);
  std::string result;
  result.reserve(8);
  for (int i = 0; i < 4; ++i, bits >>= 8) AppendByte(result, static_cast<uint8_t>(bits & 0xFF));
  return result;
}
