#pragma once

// The Sambar server's proxy log, fields separated by blanks:
//   client f1 f2 [date site:port url ...
// The date is read in the loader's order, as written: no time offset.

#include <string_view>

#include "loader/CustomFormats.h"
#include "loader/FormatClasses.h"

class TSambarProxyFormat : public TCustomFormat {
  ADV_CLASS(TSambarProxyFormat, TCustomFormat)
  ADV_FORMAT_NAME("Sambar Proxy")

  TSambarProxyFormat();

  // More than 4 fields.
  bool IsValid() override;
  // Field 3 without its "[" in the date parser's order, without the
  // offset; 0 when it does not read.
  TDateTime GetDateTime() override;
  std::string_view DateText() override;
  // The Resource field is the URL; a Site field "host:port" gives the site,
  // its port and, when the host is IPv4, its address.
  bool GetSiteDetails(THit& hit) override;
  // Web.
  int GetProtocol() override;
  bool FillsFromTable() const override { return false; }

 protected:
  ~TSambarProxyFormat() override = default;
};
