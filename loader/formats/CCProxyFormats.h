#pragma once

// The CCProxy proxy's request log, one line of exactly eight blank-separated
// fields per request:
//   [2026-06-15 10:00:01] 10.0.0.5 ann GET 200 http://www.example.com/ 1024
// 0 the bracketed date, 1 the time with its closing bracket, 2 the client's
// address, 3 the user, 6 the URL; fields 4, 5 and 7 are not read.

#include <string_view>

#include "loader/FieldFormats.h"
#include "loader/FormatClasses.h"

class TCCProxyFormat : public TFieldFormat {
  ADV_CLASS(TCCProxyFormat, TFieldFormat)
  ADV_FORMAT_NAME("CCProxy")

  TCCProxyFormat();

  // The head begins with "[".
  static bool Recognise(std::string_view head) { return head.starts_with('['); }

  // A line of other than 8 fields gives no hit. The date is read by the
  // loader's order alone (no other order is tried): a date it cannot read
  // raises "Unable to convert date-time", an issue of the line.
  bool ParseLine(std::string_view line, THit& hit) override;

 protected:
  ~TCCProxyFormat() override = default;
};
