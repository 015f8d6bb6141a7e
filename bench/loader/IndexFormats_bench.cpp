// The index formats over a generated web log of 14 blank-separated columns,
// read from memory: line reading, splitting and ParseLine into one reused
// hit through the column table. The W3C-style format takes its table from
// the "#Fields:" header, the custom format from the user's settings. Lines
// per second and allocations per line.

#include <string>

#include <benchmark/benchmark.h>

#include "bench/loader/FormatReading.h"
#include "bench/model/CountingNew.h"
#include "loader/CommonFormats.h"
#include "loader/CustomFormats.h"
#include "loader/DateParsers.h"
#include "model/hits/Hits.h"
#include "tests/model/inputs/InputTesting.h"

namespace {

constexpr int kIndexFormatsLines = 50000;

// The columns in log order, with the header name and the attribute of each.
struct TColumn {
  std::string_view header;
  TIndexAttribute attribute;
};
constexpr TColumn kColumns[] = {{"date", TIndexAttribute::Date},
                                {"time", TIndexAttribute::Time},
                                {"c-ip", TIndexAttribute::UserIP},
                                {"cs-username", TIndexAttribute::User},
                                {"cs-method", TIndexAttribute::HTTPMethod},
                                {"cs-uri-stem", TIndexAttribute::Resource},
                                {"cs-uri-query", TIndexAttribute::Query},
                                {"sc-status", TIndexAttribute::StatusCode},
                                {"sc-bytes", TIndexAttribute::DestinationSize},
                                {"cs-bytes", TIndexAttribute::SourceSize},
                                {"time-taken", TIndexAttribute::Duration},
                                {"cs(User-Agent)", TIndexAttribute::Agent},
                                {"cs-host", TIndexAttribute::Site},
                                {"cs(Referer)", TIndexAttribute::Referer}};

class TBenchW3CFormat : public TCommonFormat {
  ADV_CLASS(TBenchW3CFormat, TCommonFormat)
  TBenchW3CFormat() {
    SetSeparator(" ");
    SetEmptyValue("-");
  }
  void GetHeaderNames(THeaderNames& names) override {
    names = {};
    for (const TColumn& column : kColumns)
      names[static_cast<int>(column.attribute)] = column.header;
  }
  // Only the header names differ: still a table.
  bool FillsFromTable() const override { return true; }
};

class TBenchCustomFormat : public TCustomFormat {
  ADV_CLASS(TBenchCustomFormat, TCustomFormat)
  TBenchCustomFormat() {
    SetEmptyValue("-");
    TIndexTable table = UnmappedIndices();
    for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i) {
      table[static_cast<int>(kColumns[i].attribute)] = i;
    }
    ApplyIndices(table);
  }
  // Only the table is set: still a table.
  bool FillsFromTable() const override { return true; }
};

// One line of the 14 columns; `i` varies every value.
void AppendLine(std::string& log, int i) {
  const auto n = [](int value) { return std::to_string(value); };
  log += "2024-03-" + n(10 + i % 18) + ' ' + n(10 + i % 13) + ':' + n(10 + i % 49) + ":0" +
         n(i % 10) + " 192.168." + n(i % 250) + '.' + n(2 + i % 100) + ' ' +
         (i % 4 ? "staff" + n(i % 700) : std::string("-")) + (i % 9 ? " GET" : " POST") +
         " /app/page" + n(i % 4000) + ".aspx " + (i % 3 ? std::string("-") : "k=" + n(i)) + ' ' +
         (i % 13 ? "200" : "500") + ' ' + n(512 + i % 70000) + ' ' + n(100 + i % 600) + ' ' +
         n(i % 5000) + " Agent/7.0+(Windows+NT+10.0)+v" + n(i % 31) + " host" + n(i % 150) +
         ".example.org http://portal.example.org/start\r\n";
}

std::string IndexLog(bool with_header) {
  std::string log;
  if (with_header) {
    log = "#Software: bench\r\n#Version: 1.0\r\n#Fields:";
    for (const TColumn& column : kColumns) (log += ' ') += column.header;
    log += "\r\n";
  }
  for (int i = 0; i < kIndexFormatsLines; ++i) AppendLine(log, i);
  return log;
}

void ReadAll(benchmark::State& state, TIndexFormat& format, const std::string& log) {
  ReadLogThroughFormat(state, log, format, [&] { format.DateParser().SetIndices("Y-M-D"); });
}

void BM_CommonFormatParseLine(benchmark::State& state) {
  static const std::string log = IndexLog(true);
  ReadAll(state, *MakeRef<TBenchW3CFormat>(), log);
}
BENCHMARK(BM_CommonFormatParseLine)->Unit(benchmark::kMillisecond);

void BM_CustomFormatParseLine(benchmark::State& state) {
  static const std::string log = IndexLog(false);
  ReadAll(state, *MakeRef<TBenchCustomFormat>(), log);
}
BENCHMARK(BM_CustomFormatParseLine)->Unit(benchmark::kMillisecond);

}  // namespace
