// The line reading every text log format rests on: header skipping, lines in
// any encoding, overlong lines, an import stopped half way and resumed, a
// reset, and the shared parsing of dates (with re-detection of the order),
// times, numbers and addresses on the fields of each line.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/TextFormatRuns.h"
#include "loader/TextFormats.h"
#include "model/hits/Hits.h"

namespace {

// '#' lines are headers; a line's blank-separated fields are read as a date,
// a number, an address, a time and a loose date, as vendor formats read them.
class TFieldsFormat : public TTextFormat {
  ADV_CLASS(TFieldsFormat, TTextFormat)

  bool IsHeaderLine(std::string_view line, int32_t /*line_number*/) override {
    return line.starts_with('#');
  }
  bool ParseLine(std::string_view line, THit& /*hit*/) override {
    std::string_view fields[5];
    std::size_t count = 0;
    while (count < 5 && !line.empty()) {
      const std::size_t blank = line.find(' ');
      fields[count++] = line.substr(0, blank);
      line = blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
    }
    ParseIntDef(fields[1], -1);
    ParseIP(fields[2]);
    ParseFloat(fields[1]);
    if (!fields[3].empty()) ParseTime(fields[3]);
    if (!fields[4].empty()) LooseDateTime(fields[4]);
    return !fields[0].empty() && DateTimeOf(fields[0], "00:00") != 0;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  auto format = MakeRef<TFieldsFormat>();
  fuzzing::ImportThreeTimes(*format, data, size);
  return 0;
}
