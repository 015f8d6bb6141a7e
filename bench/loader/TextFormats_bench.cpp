// Line reading as every text log format does it: a generated web log in
// memory, read line by line through TTextFormat into one reused hit, with a
// ParseLine that only looks at the line, so the figure is the frame's cost
// per line (reader, positions, hit clearing, the virtual calls). The 8-bit
// log takes the reader's in-place path; the UTF-16 one converts every line.
// Each reports lines and bytes per second and its allocations per line.

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

#include "bench/model/CountingNew.h"
#include "foundation/streams/AdvMemories.h"
#include "loader/TextFormats.h"
#include "model/hits/Hits.h"
#include "model/inputs/StreamInputs.h"

namespace {

class TMemoryInput : public TStreamInput {
  ADV_CLASS(TMemoryInput, TStreamInput)

  void SetSource(TAdvAccessStream* stream) { stream_ = TRef<TAdvAccessStream>::Linked(stream); }
  TAdvAccessStream* GetStream() override { return stream_.get(); }

 private:
  TRef<TAdvAccessStream> stream_;
};

class TLookingFormat : public TTextFormat {
  ADV_CLASS(TLookingFormat, TTextFormat)

  bool IsHeaderLine(std::string_view line, int32_t /*line_number*/) override {
    return line.starts_with('#');
  }
  bool ParseLine(std::string_view line, THit& /*hit*/) override {
    benchmark::DoNotOptimize(line.data());
    return line.size() > 20;
  }
};

// A W3C-style log of about 140 bytes a line.
std::string WebLog(std::size_t lines) {
  std::mt19937 random(11);
  std::string log = "#Software: bench\r\n#Fields: date time c-ip cs-method cs-uri sc-status\r\n";
  for (std::size_t i = 0; i < lines; ++i) {
    log += "2008-01-13 12:";
    log += std::to_string(10 + random() % 50) + ":" + std::to_string(10 + random() % 50);
    log += " 10.1." + std::to_string(random() % 256) + "." + std::to_string(random() % 256);
    log += " GET http://www.example" + std::to_string(random() % 1000) +
           ".com/images/path/to/some/resource-" + std::to_string(random()) +
           ".gif?query=value 200 " + std::to_string(random() % 100000) + " Mozilla/4.0\r\n";
  }
  return log;
}

std::string Utf16Of(const std::string& text) {
  std::string out = "\xFF\xFE";
  for (const char c : text) {
    out += c;
    out += '\0';
  }
  return out;
}

void ReadLog(benchmark::State& state, const std::string& bytes) {
  auto memory = MakeRef<TAdvStretchMemory>();
  memory->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
  memory->SetPosition(0);
  auto input = MakeRef<TMemoryInput>();
  input->SetSource(memory.get());
  auto format = MakeRef<TLookingFormat>();
  format->SetInput(input.get());
  auto hit = MakeRef<THit>();
  input->Open();
  format->Open();
  int64_t counted = 0;
  int64_t total = 0;
  // One pass first, so the reader's buffers exist before counting.
  while (format->More()) format->ReadHitCounted(*hit, counted);
  format->Reset();
  const int64_t before = counting_new::Allocations();
  for (auto _ : state) {
    if (!format->More()) format->Reset();
    format->ReadHitCounted(*hit, counted);
    total += counted;
  }
  const int64_t allocations = counting_new::Allocations() - before;
  format->Close();
  input->Close();
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(total);
  state.counters["allocs_per_line"] = benchmark::Counter(
      static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

void BM_TextFormatReadLine8Bit(benchmark::State& state) {
  static const std::string log = WebLog(100000);
  ReadLog(state, log);
}
BENCHMARK(BM_TextFormatReadLine8Bit);

void BM_TextFormatReadLineUtf16(benchmark::State& state) {
  static const std::string log = Utf16Of(WebLog(50000));
  ReadLog(state, log);
}
BENCHMARK(BM_TextFormatReadLineUtf16);

}  // namespace
