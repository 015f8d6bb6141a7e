#pragma once

// ProxyNow!'s log, fields separated by "," (empty ones kept, "-" for none):
//   client,f1,user,date,time,"request",status,size,site,seconds,protocol,url
// The request is the method, URL and protocol word in double quotes.

#include <string>
#include <string_view>

#include "loader/CustomFormats.h"
#include "loader/FormatClasses.h"

class TProxyNowFormat : public TCustomFormat {
  ADV_CLASS(TProxyNowFormat, TCustomFormat)
  ADV_FORMAT_NAME("Proxy Now!")

  TProxyNowFormat();

  // The Protocol field's kind; when unknown: a protocol of "-..." is Secure
  // Web, "TCPMAPPING" outside a quoted request SOCKS, a quoted CONNECT
  // request Secure Web.
  int GetProtocol() override;
  // At least 12 fields and a known kind.
  bool IsValid() override;
  // The Resource field is the URL; the site loses double quotes and
  // parentheses; a port written after the host ("scheme://host:port/")
  // is the destination's, and must be a number.
  bool GetSiteDetails(THit& hit) override;
  // The size is sent for a POST request, received for any other.
  bool GetSizes(THit& hit) override;
  // Seconds, as milliseconds.
  uint32_t GetDuration() override;
  // The request's first word, without its opening quote.
  std::string_view GetHTTPMethod() override;
  bool FillsFromTable() const override { return false; }

 protected:
  ~TProxyNowFormat() override = default;

 private:
  std::string site_;  // the trimmed site of the current line, reused
};
