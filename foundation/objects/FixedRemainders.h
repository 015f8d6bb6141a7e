#pragma once

#include <cstdint>

// Remainders of 32-bit numbers by a divisor fixed for many of them (a hash
// table's bucket count), by two multiplications instead of a division: the
// fraction n / divisor is kept in 64 bits (2^64 / divisor rounded up, times
// n, wrapping), and its high half times the divisor is the remainder,
// exactly, for every 32-bit number and divisor.
class TFixedRemainder {
 public:
  TFixedRemainder() = default;
  // A divisor of 0 gives remainders of 0 (a table without buckets asks
  // none); 1 wraps the fraction to 0, whose remainders are 0 as well.
  explicit TFixedRemainder(uint32_t divisor)
      : divisor_(divisor), fraction_(divisor == 0 ? 0 : UINT64_MAX / divisor + 1) {}

  uint32_t Divisor() const { return divisor_; }
  uint32_t Of(uint32_t number) const {
    const uint64_t fraction = fraction_ * number;
    return static_cast<uint32_t>((static_cast<unsigned __int128>(fraction) * divisor_) >> 64);
  }

 private:
  uint32_t divisor_ = 0;
  uint64_t fraction_ = 0;
};
