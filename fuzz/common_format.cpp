// The W3C-style format: "#Fields:" lines that remap the columns (at the top,
// mid-file and before a resume point), "#Date:" lines that date lines without
// a date column, other header lines, and data lines of any shape read
// through the mapping.

#include <cstddef>
#include <cstdint>

#include "fuzz/TextFormatRuns.h"
#include "loader/CommonFormats.h"

namespace {

class TFuzzW3CFormat : public TCommonFormat {
  ADV_CLASS(TFuzzW3CFormat, TCommonFormat)
  TFuzzW3CFormat() {
    SetSeparator(" ");
    SetEmptyValue("-");
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  auto format = MakeRef<TFuzzW3CFormat>();
  fuzzing::ImportThreeTimes(*format, data, size);
  return 0;
}
