#pragma once

// Reading a log through one syslog format as its loader prepares it, for
// the tests of formats that no loader of their own registers (or of what a
// format does line by line): the hits as the golden folders write them and
// the messages of the lines that failed.

#include <string>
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

}  // namespace syslog_testing
