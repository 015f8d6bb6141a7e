#pragma once

// A format for the import tests that reads the input's stream itself, a
// line a record, from where the last import stopped: the line "bad" is a bad
// record whose issue keeps the line's range; any other line is a hit whose
// protocol is the line's length.

#include <cstdint>
#include <exception>
#include <string>

#include "foundation/streams/AdvStreams.h"
#include "model/hits/Hits.h"
#include "model/inputs/Issues.h"
#include "model/loaders/Formats.h"
#include "model/loaders/Loaders.h"
#include "tests/model/inputs/InputTesting.h"

namespace line_format_testing {

class TLineFormat : public TFormat {
  ADV_CLASS(TLineFormat, TFormat)

  input_testing::TTestStreamInput* input = nullptr;

  void Open() override { input->Resume(); }
  bool More() override { return input->GetStream()->Readable() > 0; }
  bool ReadHitCounted(THit& hit, int64_t& bytes) override {
    TAdvAccessStream* stream = input->GetStream();
    first_ = stream->GetPosition();
    std::string line;
    char next = 0;
    while (stream->Readable() > 0) {
      stream->Read(&next, 1);
      if (next == '\n') break;
      line += next;
    }
    last_ = stream->GetPosition();
    input->SetIndex(last_);
    bytes = last_ - first_;
    if (line == "bad") throw EFormat(this, "Read", "Bad line");
    hit.SetProtocol(static_cast<uint8_t>(line.size()));
    return true;
  }
  void RecordException(const std::exception& e) override {
    input->Issues()->AddExceptionRange(e, first_, last_);
  }

 private:
  int64_t first_ = 0;
  int64_t last_ = 0;
};

class TLineLoader : public TLoader {
  ADV_CLASS(TLineLoader, TLoader)

  TRef<TLineFormat> format = MakeRef<TLineFormat>();
  TFormat* FormatFor(TInput& /*input*/) override { return format.get(); }
};

}  // namespace line_format_testing
