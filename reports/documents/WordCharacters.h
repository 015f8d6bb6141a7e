#pragma once

// The characters of a report text for the word-processor writers, whose
// files are 7-bit: texts are UTF-8, and a byte that belongs to no well-formed
// sequence stands for its Windows-1252 character (as the text reader takes
// it), so nothing is dropped on the way to a character reference.

#include <string>
#include <string_view>

// Calls `each` with every code point of `text` in order.
template <class F>
void ForEachWordCharacter(std::string_view text, F&& each);

// The text with every byte of a target (url or bookmark) that would end the
// quoted field argument or add a switch to it ('"', '\\', blanks, controls),
// every brace (a lone one would end an RTF group early) and every byte from
// 0x80 percent-encoded as "%XX"; the rest stays.
std::string PercentEncodeFieldTarget(std::string_view text);

#include "foundation/support/Utf8Characters.h"
#include "foundation/support/Windows1252.h"

template <class F>
void ForEachWordCharacter(std::string_view text, F&& each) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto* end = bytes + text.size();
  for (const uint8_t* p = bytes; p < end;) {
    if (*p < 0x80) {
      each(static_cast<char32_t>(*p++));
      continue;
    }
    const int length = Utf8SequenceLength(p, end);
    if (length <= 0) {
      each(Windows1252CodePoint(*p++));
      continue;
    }
    char32_t code = *p & (0xFF >> (length + 1));
    for (int i = 1; i < length; ++i) code = (code << 6) | (p[i] & 0x3F);
    each(code);
    p += length;
  }
}
