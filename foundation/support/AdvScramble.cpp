#include "foundation/support/AdvScramble.h"

#include "foundation/support/AdvStrings.h"

namespace {

// Rotates right by k = 0..7 places.
uint8_t RotateRight(uint8_t byte, unsigned k) {
  return k == 0 ? byte : uint8_t((byte >> k) | (byte << (8 - k)));
}

// Consecutive bytes turn in opposite directions, starting with `sign` (+1
// right, -1 left). The amounts are taken modulo 2^32 as the signed 32-bit
// arithmetic wraps; since 2^32 is a multiple of 8, the place count is the low
// three bits of the two's-complement amount.
std::string Scramble(std::string_view text, std::string_view key, int sign) {
  std::string out(text);
  if (key.empty()) return out;
  const uint32_t sum = StringByteSum(key);
  std::size_t j = 0;
  for (char& c : out) {
    uint32_t amount = static_cast<uint8_t>(key[j]) + sum;
    if (sign < 0) amount = 0u - amount;
    c = static_cast<char>(RotateRight(static_cast<uint8_t>(c), amount & 7u));
    sign = -sign;
    if (++j == key.size()) j = 0;
  }
  return out;
}

}  // namespace

uint8_t RotateByte(uint8_t byte, int32_t n) {
  return RotateRight(byte, static_cast<uint32_t>(n) & 7u);
}

std::string ScrambleString(std::string_view text, std::string_view key) {
  return Scramble(text, key, +1);
}

std::string UnscrambleString(std::string_view text, std::string_view key) {
  return Scramble(text, key, -1);
}
