#pragma once

// Syslog messages in the firewall reporting layout with its fuller name
// table: the twelve names of the basic layout at their places ("user" for
// the user, "service" where the basic layout has its protocol word), then
// the ports, the protocol word, the agent, the content filter's action and
// the referrer. The base of further firewall formats of the family.

#include <cstdint>
#include <string_view>

#include "loader/formats/KiwiSyslogFormats.h"

class TWTSyslogFormat : public TKiwiSyslogFormat {
  ADV_CLASS(TWTSyslogFormat, TKiwiSyslogFormat)
  ADV_FORMAT_NAME("WT Syslog")

  // The fields past the basic layout's twelve (field 7 is "service" here).
  static constexpr int kServiceField = 7;
  static constexpr int kSourcePortField = 12;  // "src_port"
  static constexpr int kDestPortField = 13;    // "dst_port"
  static constexpr int kWordField = 14;        // "proto"
  static constexpr int kAgentField = 15;       // "agent"
  static constexpr int kActionField = 16;      // "cat_action"
  static constexpr int kRefererField = 17;     // "ref"

  TWTSyslogFormat();

  // The base's split; then whether this line names "service" and "result"
  // (HasService, HasResult), each line deciding for itself.
  void Split(std::string_view line) override;
  // At least 7 fields and a "time" value.
  bool IsValid() override;
  // The basic rule; a "src_port" value is the source port.
  bool GetUserDetails(THit& hit) override;
  // The basic rule; a site still unnamed takes "dst", then "dstname", as
  // its URL (the resource then "arg"); a "dst_port" value is the
  // destination port; an Unknown protocol is the destination port's, else
  // Web.
  bool GetSiteDetails(THit& hit) override;
  // The date before the first blank of "time" by the date parser, the time
  // after it by the locale's conversion ("'%s' is not a valid time"), less
  // the loader's offset; 0 without a "time".
  TDateTime GetDateTime() override;
  // "result" when the line names it, else "cat_action", read as a code.
  int GetStatus() override;
  // The protocol word of "service"; with a "service" named, a port in it
  // ("tcp/8080", "443/tcp") or the "dst_port" value; last the word of
  // "proto".
  int GetProtocol() override;
  std::string_view GetAgent() override { return Field(kAgentField); }
  std::string_view GetReferer() override { return Field(kRefererField); }
  // "op", or the unspecified text when empty.
  std::string_view GetHTTPMethod() override;
  // The eighteen names.
  void InitNameTable() override;

  bool HasService() const { return has_service_; }
  bool HasResult() const { return has_result_; }

 protected:
  ~TWTSyslogFormat() override = default;

  // The protocol of a "service" value holding a port: the number after "/"
  // when the value begins with no digit and that number does, the number
  // before it when the value begins with a digit (raising for a number
  // that does not read, with `strict`; else as 0); 10 (Unknown) otherwise.
  int ProtocolOfServicePort(std::string_view service, bool strict);

 private:
  bool has_service_ = false;
  bool has_result_ = false;
  std::string unspecified_;
};
