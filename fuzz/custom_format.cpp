// The user-defined format: the first 23 bytes are its settings (the
// separator, then one field index per attribute, -1 to 100), the rest the
// log read through them.

#include <cstddef>
#include <cstdint>

#include "fuzz/TextFormatRuns.h"
#include "loader/CustomFormats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  constexpr std::size_t kSettings = 1 + kIndexAttributeCount;
  if (size < kSettings) return 0;
  auto format = MakeRef<TCustomFormat>();
  TIndexTable table = UnmappedIndices();
  for (int i = 0; i < kIndexAttributeCount; ++i) table[i] = data[1 + i] % 102 - 1;
  format->ApplyIndices(table);
  format->SetSeparator(std::string_view(reinterpret_cast<const char*>(data), 1));
  format->SetEmptyValue("-");
  fuzzing::ImportThreeTimes(*format, data + kSettings, size - kSettings);
  return 0;
}
