#pragma once

// SmoothWall's proxy log, headed "SmoothWall proxy log": a "Date:" line
// names the day of the lines after it, each request a line of three fields
//   Date: 5 March
//   hh:mm:ss client url
// The day line has no year: it is placed against the input's modified time
// (else the clock), as other year-less dates are. The last day line before
// the point an import stopped is kept with the input (its resume date), so
// the next import goes on with that day.

#include <string>
#include <string_view>

#include "loader/FormatClasses.h"
#include "loader/IndexFormats.h"

class TSmoothWallProxyFormat : public TIndexFormat {
  ADV_CLASS(TSmoothWallProxyFormat, TIndexFormat)
  ADV_FORMAT_NAME("SmoothWall Proxy")

  TSmoothWallProxyFormat();

  // A head beginning with "SmoothWall proxy log" (any case).
  static bool Recognise(std::string_view head);

  // Keeps the line for IsValid.
  bool ParseLine(std::string_view line, THit& hit) override;
  // A "Date:" line sets the current day and gives no hit: its day (a
  // number; one outside 1 to 31 is today's) and English month name (else
  // month 0, warned "Invalid Month String in log file", and the lines after
  // it have no date). A line of exactly three fields led by a time is
  // checked by the table's rule; any other line gives no hit.
  bool IsValid() override;
  // The current day; 0 when there is none.
  TDateTime GetDate() override;
  // The day line the current day was read from.
  std::string_view DateText() override;
  // Web.
  int GetProtocol() override;
  // Reading from the top forgets the day; a resumed import takes the day of
  // the last day line before its resume point.
  void SkipHeader() override;
  void Reset() override;

 protected:
  ~TSmoothWallProxyFormat() override = default;

 private:
  // Reads a day line; false, with nothing changed, when it is
  // not one. Raises the conversion error for a day that is no number.
  bool ReadDayLine(std::string_view line, bool warn);
  void ForgetDay();
  // The last day line between the header and `resume_at`, found by reading
  // the input there; empty when none.
  std::string LastDayLineBefore(int64_t resume_at);

  std::string_view line_;  // the line being parsed
  TDateTime day_ = 0;
  std::string day_line_;
};
