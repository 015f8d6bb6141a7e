#pragma once

// Reading a log through one syslog format as its loader prepares it, for
// the tests of formats that no loader of their own registers (or of what a
// format does line by line): the hits as the golden folders write them and
// the messages of the lines that failed.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/objects/AdvExceptions.h"
#include "loader/DateFormatLoaders.h"
#include "loader/TextFormats.h"
#include "model/hits/Hits.h"
#include "tests/loader/FrameTesting.h"
#include "tests/loader/formats/GoldenCases.h"

namespace syslog_testing {

struct TReadLog {
  std::vector<std::string> rows;    // golden hit rows, import 1
  std::vector<std::string> issues;  // the failures' messages, in order
};

// `log` read once by `format`, prepared by `loader` (its zone, date order).
inline TReadLog ReadThrough(TDateFormatLoader& loader, TTextFormat& format,
                            const std::string& log) {
  golden::PinEnvironment();
  auto input = frame_testing::InputOf(log);
  input->Open();
  format.SetInput(input.get());
  loader.PrepareFormat(format);
  format.Open();
  auto hit = MakeRef<THit>();
  TReadLog read;
  while (format.More()) {
    try {
      if (format.ReadHit(*hit)) read.rows.push_back(golden::HitRow(1, *hit));
    } catch (const EAdvanced& e) {
      read.issues.push_back(e.what());
    }
  }
  format.Close();
  input->Close();
  return read;
}

// The rows joined one per line, for one comparison with a written table.
inline std::string JoinedRows(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

// Rows written by hand, one per line, as JoinedRows gives them: hit rows
// normalised (golden::NormalRow), lines beginning "issue: " as written.
inline std::string WrittenRows(std::string_view rows) {
  std::string want;
  while (!rows.empty()) {
    const std::size_t end = std::min(rows.find('\n'), rows.size());
    const std::string_view row = rows.substr(0, end);
    want += row.starts_with("issue: ") ? std::string(row) : golden::NormalRow(row);
    want += "\n";
    rows.remove_prefix(std::min(end + 1, rows.size()));
  }
  return want;
}

}  // namespace syslog_testing
