#pragma once

// What the text format targets share: the fuzz input as a log input, and
// one import walk of a format over it: a first import stopped half way, a
// second resumed where it stopped (a W3C format re-reads the comment lines
// before that point), and a restart.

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

namespace fuzzing {

class TFuzzLogInput : public TStreamInput {
  ADV_CLASS(TFuzzLogInput, TStreamInput)

  void SetSource(TAdvAccessStream* stream) { stream_ = stream; }
  TAdvAccessStream* GetStream() override { return stream_; }

 private:
  TAdvAccessStream* stream_ = nullptr;  // borrowed: the run's memory
};

// What a target asks of every hit a format gives; it aborts (a finding)
// when the hit breaks it.
using THitCheck = void (*)(const THit& hit);

// Reads at most `limit` lines, each failure an issue as the import makes it.
inline void ReadLogLines(TStreamFormat& format, THit& hit, std::size_t limit,
                         THitCheck check = nullptr) {
  for (std::size_t n = 0; n < limit && format.More(); ++n) {
    try {
      int64_t bytes = 0;
      if (format.ReadHitCounted(hit, bytes) && check) check(hit);
    } catch (const EAdvanced& e) {
      format.RecordException(e);
    }
  }
}

// The three imports of `log` by the format, each hit given to `check`; the
// input is named `input_name` (for formats that read their input's name).
inline void ImportThreeTimes(TStreamFormat& format, const uint8_t* log, std::size_t size,
                             THitCheck check = nullptr, std::string_view input_name = {}) {
  auto memory = MemoryOf(log, size);
  auto input = MakeRef<TFuzzLogInput>();
  input->SetName(input_name);
  input->SetSource(memory.get());
  format.SetInput(input.get());
  auto hit = MakeRef<THit>();
  // Every line takes at least one byte, so each walk ends.
  try {
    input->Open();
    format.Open();
    ReadLogLines(format, *hit, size / 2 + 1, check);
    format.Close();
    format.Open();
    ReadLogLines(format, *hit, size + 1, check);
    format.Reset();
    ReadLogLines(format, *hit, size + 1, check);
    format.Close();
  } catch (const std::exception& e) {
    Refused(e);
  }
  format.SetInput(nullptr);
}

}  // namespace fuzzing
