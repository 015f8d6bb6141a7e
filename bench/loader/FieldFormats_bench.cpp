// A field format over a generated web log of 14 blank-separated columns in a
// W3C layout, read from memory: line reading, splitting and ParseLine into
// one reused hit, with the dates, times, addresses and numbers parsed. Lines
// per second and allocations per line.

#include <string>

#include <benchmark/benchmark.h>

#include "bench/model/CountingNew.h"
#include "loader/FieldFormats.h"
#include "model/hits/Hits.h"
#include "tests/model/inputs/InputTesting.h"

namespace {

// Measures how fast a field format turns log text into hits. Log() builds the text, an in-memory
// input serves it, and TW3CLikeFormat names the column behind each value of a hit. The benchmark
// opens the input, hands it to the format, opens that too and then runs whole passes over the log.
// Log() and the getters share one column order, so a column moved in one must move in the other.
constexpr int kLines = 50000;

// date time c-ip cs-username cs-method cs-uri-stem cs-uri-query sc-status
// sc-bytes cs-bytes time-taken cs(User-Agent) cs-host cs(Referer)
class TW3CLikeFormat : public TFieldFormat {
  ADV_CLASS(TW3CLikeFormat, TFieldFormat)

  TW3CLikeFormat() {
    SetSeparator(" ");
    // Log() writes "-" where a line has no user or no query.
    SetEmptyValue("-");
  }
  // The line number is ignored, so a line starting with '#' counts as a header wherever it stands.
  bool IsHeaderLine(std::string_view line, int32_t) override { return line.starts_with('#'); }
  TDateTime GetDate() override { return ParseDate(Field(0)); }
  TDateTime GetTime() override { return ParseTime(Field(1)); }
  int GetProtocol() override { return kProtocolHTTP; }
  uint32_t GetUserIP() override { return ParseIP(Field(2)); }
  std::string_view GetUser() override { return Field(3); }
  std::string_view GetHTTPMethod() override { return Field(4); }
  std::string_view GetResource() override { return Field(5); }
  std::string_view GetQuery() override { return Field(6); }
  int GetStatusCode() override { return ParseInt(Field(7)); }
  // Takes the same column as GetStatusCode(), but maps its text through StatusFromCode().
  int GetStatus() override { return StatusFromCode(Field(7)); }
  uint32_t GetDestinationSize() override { return ParseInt(Field(8)); }
  uint32_t GetSourceSize() override { return ParseInt(Field(9)); }
  uint32_t GetDuration() override { return ParseInt(Field(10)); }
  std::string_view GetAgent() override { return Field(11); }
  std::string_view GetSite() override { return Field(12); }
  std::string_view GetReferer() override { return Field(13); }
};

std::string Log() {
  std::string log = "#Software: bench\r\n#Fields: date time c-ip ...\r\n";
  for (int i = 0; i < kLines; ++i) {
    log += "2024-03-" + std::to_string(10 + i % 18) + " 12:" + std::to_string(10 + i % 50) +
           ":07 10.1." + std::to_string(i % 200) + "." + std::to_string(1 + i % 7) + " " +
           (i % 3 ? "user" + std::to_string(i % 500) : "-") + " GET /shop/catalogue/item" +
           std::to_string(i % 3000) + ".html " + (i % 4 ? "-" : "id=" + std::to_string(i)) + " " +
           (i % 11 ? "200" : "404") + " " + std::to_string(300 + i % 9000) + " " +
           std::to_string(200 + i % 400) + " " + std::to_string(i % 2000) +
           " Mozilla/5.0+(X11;+Linux+x86_64)+Build/" + std::to_string(i % 97) + " www.site" +
           std::to_string(i % 300) + ".example.com http://www.referer.example.com/\r\n";
  }
  return log;
}

void BM_FieldFormatParseLine(benchmark::State& state) {
  // Static, because the library may call this function several times while it settles the
  // iteration count.
  static const std::string log = Log();
  auto input = MakeRef<input_testing::TTestStreamInput>();
  input->SetName("bench.log");
  input->SetSource(input_testing::MemoryOf(log).get());
  input->Open();
  auto format = MakeRef<TW3CLikeFormat>();
  format->SetInput(input.get());
  format->Open();
  auto hit = MakeRef<THit>();
  int64_t lines = 0;
  int64_t hits = 0;
  int64_t bytes = 0;
  // Taken after the setup, so that only allocations made while reading are counted.
  const int64_t allocations = counting_new::Allocations();
  for (auto _ : state) {
    // The pass before ran until More() gave false, so each pass has to start over.
    format->Reset();
    while (format->More()) {
      hits += format->ReadHitCounted(*hit, bytes);
      ++lines;
    }
  }
  if (hits != lines) state.SkipWithError("a line gave no hit");
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
  state.counters["allocs/line"] =
      static_cast<double>(counting_new::Allocations() - allocations) / static_cast<double>(lines);
  format->Close();
  input->Close();
}
BENCHMARK(BM_FieldFormatParseLine)->Unit(benchmark::kMillisecond);

}  // namespace
