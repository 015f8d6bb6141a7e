// The line splitters on a generated web log of 14 blank-separated columns
// (a W3C-style layout) and of the same columns quoted and comma-separated:
// lines per second and allocations per line.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/model/CountingNew.h"
#include "loader/LoaderSupport.h"

namespace {

// Compares three ways of cutting a line into columns. SplitLog() prepares the lines before any
// timing, and RunSplit() runs one splitter over all of them in each iteration, writing into a
// single array of views. The benchmarks differ in the separator, in whether the agent is quoted
// and in the splitter they pass as a lambda. A splitter returns a number, which is summed so that
// its work has a visible result.
constexpr int kLineSplittingLines = 20000;

// `kLineSplittingLines` lines of 14 columns with varied lengths, `separator` between the
// columns, the agent column quoted when `quote` is set.
std::vector<std::string> SplitLog(char separator, bool quote) {
  std::vector<std::string> lines;
  lines.reserve(kLineSplittingLines);
  for (int i = 0; i < kLineSplittingLines; ++i) {
    std::string agent = "Mozilla/5.0 (X11; Linux x86_64) Build/" + std::to_string(i % 97);
    if (!quote) {
      // The agent text holds three blanks, which would cut it into four pieces when the separator
      // is a blank. With '+' in their place the line keeps its 14 columns.
      for (char& c : agent) c = c == ' ' ? '+' : c;
    } else {
      agent = "\"" + agent + "\"";
    }
    const std::string columns[14] = {"2024-03-15",
                                     "12:" + std::to_string(10 + i % 50) + ":07",
                                     "10.1." + std::to_string(i % 200) + "." + std::to_string(i % 7),
                                     i % 3 ? "user" + std::to_string(i % 500) : "-",
                                     "GET",
                                     "/shop/catalogue/item" + std::to_string(i % 3000) + ".html",
                                     i % 4 ? "-" : "id=" + std::to_string(i),
                                     i % 11 ? "200" : "404",
                                     std::to_string(300 + i % 9000),
                                     std::to_string(200 + i % 400),
                                     std::to_string(i % 2000),
                                     agent,
                                     "www.site" + std::to_string(i % 300) + ".example.com",
                                     "http://www.referer.example.com/"};
    std::string line;
    for (const std::string& column : columns) {
      // An empty line marks the first column, which works because the date is never empty.
      if (!line.empty()) line += separator;
      line += column;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

template <class Split>
void RunSplit(benchmark::State& state, const std::vector<std::string>& lines, Split&& split) {
  std::array<std::string_view, 101> fields;
  int64_t count = 0;
  const int64_t allocations = counting_new::Allocations();
  for (auto _ : state) {
    for (const std::string& line : lines) count += split(line, fields);
    // Makes the views count as used, so the compiler can't drop the writes to them.
    benchmark::DoNotOptimize(fields.data());
  }
  // Each iteration splits the whole set: 100 iterations give 100 * 20000 = 2000000 lines.
  const double lines_read = static_cast<double>(state.iterations()) * lines.size();
  state.counters["lines/s"] = benchmark::Counter(lines_read, benchmark::Counter::kIsRate);
  state.counters["allocs/line"] = (counting_new::Allocations() - allocations) / lines_read;
  benchmark::DoNotOptimize(count);
}

void BM_SplitFields(benchmark::State& state) {
  static const std::vector<std::string> lines = SplitLog(' ', false);
  RunSplit(state, lines, [](std::string_view line, std::span<std::string_view> fields) {
    return SplitFields(line, ' ', fields, false);
  });
}
BENCHMARK(BM_SplitFields);

void BM_SplitQuotedFields(benchmark::State& state) {
  // No column contains a comma, so the blanks inside the quoted agent don't add columns.
  static const std::vector<std::string> lines = SplitLog(',', true);
  RunSplit(state, lines, [](std::string_view line, std::span<std::string_view> fields) {
    return SplitQuotedFields(line, ',', fields, true);
  });
}
BENCHMARK(BM_SplitQuotedFields);

void BM_SplitFieldsJoinSurplus(benchmark::State& state) {
  static const std::vector<std::string> lines = SplitLog(' ', true);
  std::string joined;
  RunSplit(state, lines, [&](std::string_view line, std::span<std::string_view> fields) {
    // The quoted agent keeps its blanks here, so a line has 17 pieces for 14 columns. The three
    // surplus ones belong to column 11, the agent, counted from 0. `joined` lives outside the
    // lambda so that its buffer can be reused from line to line.
    return SplitFieldsJoinSurplus(line, ' ', fields, 14, 11, false, joined);
  });
}
BENCHMARK(BM_SplitFieldsJoinSurplus);

}  // namespace
