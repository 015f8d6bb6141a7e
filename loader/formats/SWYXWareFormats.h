#pragma once

// The call log of the SWYX telephony server, comma-separated with quoted
// fields, after a header line naming the columns ("CallId" in quotes) or a
// "Version:" line. Field 1 the caller's number, 2 the caller, 3 the called
// number, 4 the called party, 7 and 8 the start date and time, 15 and 16
// the end date and time. A call is a mail hit from caller to called party,
// its duration the time between start and end.

#include <string>
#include <string_view>

#include "loader/FormatClasses.h"
#include "loader/IndexFormats.h"

class TSWYXWareFormat : public TIndexFormat {
  ADV_CLASS(TSWYXWareFormat, TIndexFormat)
  ADV_FORMAT_NAME("SWYX Ware")

  // Separator ",", empty fields kept; Date 7, Time 8, User 2, Site 4.
  TSWYXWareFormat();

  // Any head: the loader's only format.
  static bool Recognise(std::string_view /*head*/) { return true; }

  // Quoted fields at the separator's first character, empty ones kept.
  void Split(std::string_view line) override;
  // The header and version lines give no hit. A call's hit: the index
  // format's, then the duration up to the end date and time (milliseconds,
  // none for an end before the start), the user "caller <number>", the
  // site "called <number>", protocol Mail.
  bool ParseLine(std::string_view line, THit& hit) override;

 protected:
  ~TSWYXWareFormat() override = default;

 private:
  std::string user_;
  std::string site_;
};
