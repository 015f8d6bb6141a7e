#pragma once

// NetProxy's log, fields separated by blanks (empty ones kept, "-" for
// none); only lines of HTTP requests are read:
//   HTTP client:port [date zone] f3 "method url protocol" status size
// The written time is read against the loader's offset.

#include <string_view>

#include "loader/CustomFormats.h"
#include "loader/FormatClasses.h"

class TNetProxyFormat : public TCustomFormat {
  ADV_CLASS(TNetProxyFormat, TCustomFormat)
  ADV_FORMAT_NAME("NetProxy")

  TNetProxyFormat();

  // A line that does not begin with "HTTP" (any case) gives no hit. A user
  // written "address:port" gives the user text and source address from the
  // part before the ":", the source port from the part after it; a user
  // with more than one ":" (an IPv6 address) keeps its text.
  bool ParseLine(std::string_view line, THit& hit) override;
  // Field 0 begins with "HTTP"; then the table's rule.
  bool IsValid() override;
  // The Date field after its "[", with the offset.
  TDateTime GetDateTime() override;
  std::string_view DateText() override;
  // The method without the request's opening quote.
  std::string_view GetHTTPMethod() override;
  bool FillsFromTable() const override { return false; }

 protected:
  ~TNetProxyFormat() override = default;
};
