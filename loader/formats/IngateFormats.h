#pragma once

// The Ingate firewall's logs: its own log of name=value words
//   id=fw1 time="2003-10-17 10:15:22" src=192.168.0.5 srcport=1025 dst=10.1.2.3 dstport=80
//       proto=80/tcp msg="..."
// and a comma-separated syslog export whose message holds the connection:
//   2003-10-17 10:15:22, fw1, Local0, Info, Oct 17 10:15:22 fw1 netlogger: rule
//       192.168.0.5:1025 -> 10.1.2.3:80 destination: Accepted
// (each example one line).

#include <string>
#include <string_view>

#include "loader/FormatClasses.h"
#include "loader/IndexFormats.h"

// The log of name=value words (any head). A line that does not begin with
// "id=" or names no "proto=" gives no hit.
class TIngateFirewallFormat : public TIndexFormat {
  ADV_CLASS(TIngateFirewallFormat, TIndexFormat)
  ADV_FORMAT_NAME("Ingate Firewall")

  // The values by name: 0 time, 2 src, 3 srcport, 5 dst, 6 dstport,
  // 7 proto; 1 and 4 (the sides' names) the empty-value marker.
  void Split(std::string_view line) override;
  // More than 7 fields.
  bool IsValid() override;
  bool GetUserDetails(THit& hit) override;
  bool GetSiteDetails(THit& hit) override;
  TDateTime GetDateTime() override;
  std::string_view DateText() override { return Field(0); }
  // "port/transport" by its port, else the service word, else the
  // destination port's service word.
  int GetProtocol() override;

 protected:
  ~TIngateFirewallFormat() override = default;

 private:
  // The line without the quote that opens each "msg=" value, so a message's
  // words are passed over as words without "=".
  std::string line_;
};

// The syslog export: heads with "DateTime, Source, Facility, Priority,
// Message". The message "Accepted" is Successful, any other Blocked.
class TIngateSyslogFirewallFormat : public TIndexFormat {
  ADV_CLASS(TIngateSyslogFirewallFormat, TIndexFormat)
  ADV_FORMAT_NAME("Ingate Syslog Firewall")

  static bool Recognise(std::string_view head);

  // The heading, a line without " -> " and a "last message repeated" line
  // give no hit.
  bool ParseLine(std::string_view line, THit& hit) override;
  // 0 the date and time of the message, 1 the user, 2 the site, 3 the
  // result; the markers the line lacks end the reading.
  void Split(std::string_view line) override;
  // More than 2 fields.
  bool IsValid() override;
  bool GetUserDetails(THit& hit) override;
  bool GetSiteDetails(THit& hit) override;
  // Read loosely (the order re-detected), without the loader's offset.
  TDateTime GetDateTime() override;
  std::string_view DateText() override { return Field(0); }
  int GetStatus() override;

 protected:
  ~TIngateSyslogFirewallFormat() override = default;
};
