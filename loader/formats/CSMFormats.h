#pragma once

// The CSM proxy's logs.
//
// "CSM Proxy": the proxy log in BorderManager's common layout (see
// NovellFormats.h), read as that format reads it.
//
// "CSM Blocking Log": the log of its filter, blank-separated (the user may
// set another separator and map the columns):
//   15-06-2026 10:00:01 http x 80 ann 10.0.0.5 x Adult !GET http://www.example.com/
// 0 the date (in the loader's order), 1 the time, 2 the protocol, 4 the site
// port, 5 the user, 6 the client's address, 8 the profile, 9 the action:
// the method after a one-character marker, 10 the URL.

#include <string_view>

#include "loader/CustomFormats.h"
#include "loader/FormatClasses.h"
#include "loader/formats/NovellFormats.h"

class TCSMProxyFormat : public TNovellBordermanagerStandardFormat {
  ADV_CLASS(TCSMProxyFormat, TNovellBordermanagerStandardFormat)
  ADV_FORMAT_NAME("CSM Proxy")

 protected:
  ~TCSMProxyFormat() override = default;
};

class TCSMBlockingFormat : public TCustomFormat {
  ADV_CLASS(TCSMBlockingFormat, TCustomFormat)
  ADV_FORMAT_NAME("CSM Blocking Log")

  TCSMBlockingFormat();

  // After the head's third blank (or at its end) stands no "[": a
  // common-log line, whose fourth field is the bracketed date, is the
  // proxy log's.
  static bool Recognise(std::string_view head);

  // More than 10 fields.
  bool IsValid() override;
  // The Date column in the loader's order. A date that does not read raises
  // (an issue of the line, no hit): a line is never dated by the day it
  // happens to be imported.
  TDateTime GetDate() override;
  // The action column without its first character (a marker before the
  // method).
  std::string_view GetHTTPMethod() override;
  bool FillsFromTable() const override { return false; }

 protected:
  ~TCSMBlockingFormat() override = default;
};
