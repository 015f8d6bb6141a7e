// The line reading every text log format rests on: header skipping, lines in
// any encoding, overlong lines, an import stopped half way and resumed, a
// reset, and the shared parsing of dates (with re-detection of the order),
// times, numbers and addresses on the fields of each line.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

#include "foundation/objects/AdvExceptions.h"
#include "foundation/streams/AdvMemories.h"
#include "fuzz/FuzzInputs.h"
#include "loader/TextFormats.h"
#include "model/hits/Hits.h"
#include "model/inputs/StreamInputs.h"

namespace {

class TMemoryInput : public TStreamInput {
  ADV_CLASS(TMemoryInput, TStreamInput)

  void SetSource(TAdvAccessStream* stream) { stream_ = stream; }
  TAdvAccessStream* GetStream() override { return stream_; }

 private:
  TAdvAccessStream* stream_ = nullptr;  // borrowed: the run's memory
};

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

// Reads at most `limit` lines, each failure an issue as the import makes it.
void ReadLines(TTextFormat& format, THit& hit, std::size_t limit) {
  for (std::size_t n = 0; n < limit && format.More(); ++n) {
    try {
      int64_t bytes = 0;
      format.ReadHitCounted(hit, bytes);
    } catch (const EAdvanced& e) {
      format.RecordException(e);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  auto memory = fuzzing::MemoryOf(data, size);
  auto input = MakeRef<TMemoryInput>();
  input->SetSource(memory.get());
  auto format = MakeRef<TFieldsFormat>();
  format->SetInput(input.get());
  auto hit = MakeRef<THit>();
  // Every line takes at least one byte, so each walk ends.
  try {
    input->Open();
    format->Open();
    ReadLines(*format, *hit, size / 2 + 1);
    format->Close();
    format->Open();  // resumes where the first walk stopped
    ReadLines(*format, *hit, size + 1);
    format->Reset();
    ReadLines(*format, *hit, size + 1);
    format->Close();
  } catch (const std::exception& e) {
    fuzzing::Refused(e);
  }
  return 0;
}
