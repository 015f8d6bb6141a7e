#pragma once

// Netasq firewalls' syslog lines: name=value pairs of the reporting layout
// under a table of their own (ports as "srcport" and "dstport", no agent,
// referrer or filter action), dated as the fuller layout is.

#include <cstdint>
#include <string_view>

#include "loader/formats/WTSyslogFormats.h"

class TNetasqFormat : public TWTSyslogFormat {
  ADV_CLASS(TNetasqFormat, TWTSyslogFormat)
  ADV_FORMAT_NAME("Netasq")

  static constexpr int kNetasqSourcePortField = 12;  // "srcport"
  static constexpr int kNetasqDestPortField = 13;    // "dstport"
  static constexpr int kNetasqWordField = 14;        // "proto"

  TNetasqFormat();

  // User "user", else the whole "src"; its address from "src"; the port
  // "srcport" (0 when it is no number).
  bool GetUserDetails(THit& hit) override;
  // "arg" as the URL; the site "dstname", else the host part of "dst",
  // whose address it is; the port "dstport" (0 when it is no number).
  bool GetSiteDetails(THit& hit) override;
  // "result" read as a code.
  int GetStatus() override;
  // The fuller layout's rule; then a port in "service", the "dstport" value
  // (both strictly: a text that is no number is the line's issue), the
  // "proto" word.
  int GetProtocol() override;
  std::string_view GetAgent() override { return {}; }
  std::string_view GetReferer() override { return {}; }
  // "duration" in seconds, a fraction allowed, as whole milliseconds
  // (rounded).
  uint32_t GetDuration() override;
  int GetStatusCode() override;
  // "op" as written.
  std::string_view GetHTTPMethod() override { return Field(kMethodField); }
  // The fifteen names.
  void InitNameTable() override;

 protected:
  ~TNetasqFormat() override = default;
};
