#pragma once

// A dotted IPv4 address read in one walk over its text, for the formats
// that read an address or two on every line: a pointer walk with one test
// of the end per byte, inline in the format. The rule is the core's
// StringToIP, which answers the same for every text.

#include <cstdint>
#include <string_view>

// Four runs of digits, each worth at most 255 (leading zeros allowed), with
// a "." between and nothing else: the address, the first part in the high
// byte. 0 for any other text.
inline uint32_t ReadDottedAddress(std::string_view text) {
  // "1.2.3.4" is the shortest address; "-" and other markers end here.
  if (text.size() < 7) return 0;
  const char* p = text.data();
  const char* const end = p + text.size();
  const auto digit = [](char c) {
    return static_cast<uint32_t>(static_cast<unsigned char>(c) - '0');
  };
  uint32_t address = 0;
  for (int part = 0; part < 4; ++part) {
    // A part's digits run to the first byte that is none; its value is
    // checked as it grows, so a long run of leading zeros still reads.
    if (p == end) return 0;
    uint32_t value = digit(*p);
    if (value > 9) return 0;
    ++p;
    for (uint32_t d; p != end && (d = digit(*p)) <= 9; ++p) {
      value = value * 10 + d;
      if (value > 255) return 0;
    }
    address = address << 8 | value;
    if (part < 3) {
      if (p == end || *p != '.') return 0;
      ++p;
    }
  }
  return p == end ? address : 0;
}
