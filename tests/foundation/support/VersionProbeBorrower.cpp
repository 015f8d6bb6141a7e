// A library without version information of its own that depends on one that
// has it, for the version tests.

#include <cstdint>

extern "C" void AdvVersionNumbers(uint32_t numbers[4]);

extern "C" __attribute__((visibility("default"))) uint32_t BorrowedMajor() {
  uint32_t numbers[4] = {0, 0, 0, 0};
  AdvVersionNumbers(numbers);
  return numbers[0];
}
