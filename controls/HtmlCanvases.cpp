/*
 * Steps through UTF-8 by whole characters; counting and cutting share one sequence-length
 * function, so they agree on malformed text too.
 */
#include "controls/HtmlCanvases.h"

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::size_t Utf8SequenceLength(std::string_view text) {
  if (text.empty()) return 0;
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 1;
  // C0 and C1 could start only overlong forms; like a stray continuation byte, they keep length 1.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
  }
  // A sequence cut by the end is taken byte by byte: E2 82 alone counts as two characters.
  if (length > text.size()) return 1;
  for (std::size_t i = 1; i < length; ++i) {
    if (!IsContinuation(static_cast<unsigned char>(text[i]))) return 1;
  }
  return length;
}

int32_t Utf8Length(std::string_view text) {
  int32_t count = 0;
  // The step is at least 1 while text is left, so the loop ends on malformed input too.
  for (std::size_t i = 0; i < text.size(); i += Utf8SequenceLength(text.substr(i))) ++count;
  return count;
}

std::size_t Utf8Prefix(std::string_view text, int32_t characters) {
  std::size_t i = 0;
  for (int32_t n = 0; n < characters && i < text.size(); ++n) {
    i += Utf8SequenceLength(text.substr(i));
  }
  return i;
}
