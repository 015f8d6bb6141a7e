#pragma once

// The Netbox proxy's log: a year-less syslog stamp in characters 0 to 14,
// then from character 17 blank-separated columns:
//   Jun 15 10:00:01: 10.0.0.5 - - "GET" http://www.example.com/ "HTTP/1.0" status=200(OK) size=1024
//   CACHE HIT
// 1 the client's address, 4 the method (quotes trimmed), 5 the URL, 6 the
// protocol version (quotes trimmed), 7 "status=" with the code and its text
// in brackets (a blank inside the brackets does not end the column), 8
// "size=" with the bytes, 9 the rest: the cache result. "Done." lines give
// no hit.

#include <string_view>

#include "loader/FieldFormats.h"
#include "loader/FormatClasses.h"

class TNetboxFormat : public TFieldFormat {
  ADV_CLASS(TNetboxFormat, TFieldFormat)
  ADV_FORMAT_NAME("Netbox")

  TNetboxFormat();

  // The head holds "status=".
  static bool Recognise(std::string_view head);

  // The reference of the year-less dates, once per input.
  void Open() override;
  // The stamp and the ten columns; a line holding "Done." has none.
  void Split(std::string_view line) override;
  // At least one field.
  bool IsValid() override;
  // The stamp takes its year against the input's reference (its modified
  // time, else today). The status is the code's (Failed for 4xx and 5xx, or
  // without a code), then the cache result: "CACHE HIT" Cached, "ACCESS
  // DENIED" Blocked; a miss ("TCP_MISS", "TCP_REFRESH_MISS") was fetched
  // from the site and keeps the code's status.
  bool ParseLine(std::string_view line, THit& hit) override;
  std::string_view DateText() override { return Field(0); }

 protected:
  ~TNetboxFormat() override = default;

 private:
  TDateTime year_reference_ = 0;
};
