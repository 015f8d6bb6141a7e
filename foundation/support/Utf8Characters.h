#pragma once

// UTF-8 characters as the text reader takes them: a well-formed sequence is
// one character, and every other byte is a character of its own (the reader
// converts it as Windows-1252). Used where bytes are read as text and where
// a text is cut to a byte width.

#include <cstddef>
#include <cstdint>
#include <string_view>

// The length (2 to 4) of the well-formed UTF-8 sequence at `p`; 0 when the
// bytes there are none (a byte below 0xC2, overlong forms, surrogates and code
// points above U+10FFFF are not well-formed); -1 when they begin one that
// `end` cuts short. `p` must lie before `end`.
inline int Utf8SequenceLength(const uint8_t* p, const uint8_t* end) {
  const uint8_t lead = p[0];
  int length;
  uint8_t low = 0x80;
  uint8_t high = 0xBF;
  if (lead < 0xC2) return 0;
  if (lead < 0xE0) {
    length = 2;
  } else if (lead < 0xF0) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead < 0xF5) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  for (int i = 1; i < length; ++i) {
    if (end - p <= i) return -1;
    if (p[i] < low || p[i] > high) return 0;
    low = 0x80;
    high = 0xBF;
  }
  return length;
}

// The length of the longest prefix of `text` of at most `limit` bytes that
// ends between two characters as the text reader takes them. For well-formed
// UTF-8 that is the longest prefix not ending inside a sequence; a byte that
// belongs to no well-formed sequence is kept as the character it stands for,
// so bytes that are not UTF-8 are never cut to nothing.
inline std::size_t CharacterCutLength(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text.size();
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  auto continues = [bytes](std::size_t at) { return (bytes[at] & 0xC0) == 0x80; };
  if (!continues(limit)) return limit;
  // Only a sequence whose lead byte is the nearest byte before the cut that
  // does not continue a character can reach across it: every byte of a
  // sequence after its lead continues it, and such a byte always begins a
  // character of its own.
  for (std::size_t start = limit; start > 0 && limit - start < 3;) {
    if (continues(--start)) continue;
    const int length = Utf8SequenceLength(bytes + start, bytes + text.size());
    return length > static_cast<int>(limit - start) ? start : limit;
  }
  return limit;
}
