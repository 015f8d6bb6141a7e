/*
 * Percent-encodes, byte by byte, what could break a link target out of its quoted field argument.
 */
#include "reports/documents/WordCharacters.h"

std::string PercentEncodeFieldTarget(std::string_view text) {
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // A percent sign passes unchanged, so a target that is already encoded is not encoded twice.
    if (byte <= 0x20 || byte >= 0x7F || c == '"' || c == '\\' || c == '{' || c == '}') {
      encoded += '%';
      encoded += kHexDigits[byte >> 4];
      encoded += kHexDigits[byte & 0x0F];
    } else {
      encoded += c;
    }
  }
  return encoded;
}
