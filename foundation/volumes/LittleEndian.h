#pragma once

// Little-endian integers in stored bytes (archive records, container pages,
// report programs), read and written byte by byte so that neither the host's
// byte order nor the alignment of `at` matters.

#include <cstdint>

inline uint16_t LoadLittle16(const void* at) {
  const auto* b = static_cast<const uint8_t*>(at);
  return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

inline uint32_t LoadLittle32(const void* at) {
  const auto* b = static_cast<const uint8_t*>(at);
  return uint32_t{b[0]} | (uint32_t{b[1]} << 8) | (uint32_t{b[2]} << 16) | (uint32_t{b[3]} << 24);
}

inline uint64_t LoadLittle64(const void* at) {
  const auto* b = static_cast<const uint8_t*>(at);
  return uint64_t{LoadLittle32(b)} | (uint64_t{LoadLittle32(b + 4)} << 32);
}

inline void StoreLittle32(void* at, uint32_t value) {
  auto* b = static_cast<uint8_t*>(at);
  for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(value >> (8 * i));
}
