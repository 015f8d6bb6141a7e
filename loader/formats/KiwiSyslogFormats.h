#pragma once

// Syslog messages in the firewall reporting layout: name=value pairs such as
// time="2003-05-12 10:11:12" src=10.0.0.1:1025 dst=192.168.1.1:80 proto=http
// arg=/index.html op=GET result=200 rcvd=100 sent=200. Every date and
// address of a hit comes from the message, none from the collector's
// columns. No loader of its own: the base of the firewall formats that
// write this layout, which install their own name tables (keeping the
// first twelve positions' meaning, or overriding the getters that read
// them).

#include <cstdint>
#include <string_view>

#include "loader/formats/SyslogFormats.h"

class TKiwiSyslogFormat : public TSyslogFormat {
  ADV_CLASS(TKiwiSyslogFormat, TSyslogFormat)
  ADV_FORMAT_NAME("Kiwi Syslog")

  // The fields of the names, as the getters read them.
  static constexpr int kTimeField = 0;       // "time": date, blank, time
  static constexpr int kUserField = 1;       // "usr"
  static constexpr int kSourceField = 2;     // "src": address, ":" port optional
  static constexpr int kSiteField = 3;       // "dstname"
  static constexpr int kDestField = 4;       // "dst": address, ":" port optional
  static constexpr int kURLField = 5;        // "arg"
  static constexpr int kResultField = 6;     // "result"
  static constexpr int kProtocolField = 7;   // "proto"
  static constexpr int kMethodField = 8;     // "op"
  static constexpr int kReceivedField = 9;   // "rcvd": bytes in
  static constexpr int kSentField = 10;      // "sent": bytes out
  static constexpr int kDurationField = 11;  // "duration"

  TKiwiSyslogFormat();

  // A line with a "time" value gives a hit; others none, silently.
  bool IsValid() override;
  // User "usr", else the host part of "src"; source address and port from
  // "src".
  bool GetUserDetails(THit& hit) override;
  // "arg" as the hit's URL, then the site "dstname" (also when empty: the
  // frame then names the site by its address) and the destination address
  // and port from "dst".
  bool GetSiteDetails(THit& hit) override;
  // "time" through the date parser (the order re-detected when it does not
  // read), plus the loader's offset.
  TDateTime GetDateTime() override;
  std::string_view DateText() override { return Field(kTimeField); }
  int GetStatus() override;
  int GetProtocol() override;
  uint32_t GetSourceSize() override;
  uint32_t GetDestinationSize() override;
  // "duration" in whole seconds, as milliseconds.
  uint32_t GetDuration() override;
  int GetStatusCode() override;
  // "op" as written, empty when absent.
  std::string_view GetHTTPMethod() override;
  // The twelve names above.
  void InitNameTable() override;

  // The protocol kind of a protocol word (any case): "http" and "tcp/http"
  // Web; "smtp", "pop3", "tcp/pop3", "tcp/smtp" Mail; "http-ftp", "tcp/ftp"
  // File Transfer; "telnet" Telnet; "http-https", "tcp/443" Secure Web;
  // "udp/dns", "dns" Domain Name Lookup; any other word 10 (Unknown).
  static int ProtocolFromWord(std::string_view word);

 protected:
  ~TKiwiSyslogFormat() override = default;

  // The address and port of an "address[:port]" value: the address 0 when
  // it is no dotted IPv4 address, the port 0 when absent or unreadable.
  // Answers the host part.
  std::string_view ReadAddress(std::string_view value, uint32_t& address, uint16_t& port);
  // The user (the user field, else the host of the source field) and the
  // source's address and port, by the table's places.
  void ReadUserSide(THit& hit, int user_field, int source_field);
  // The URL field applied, then the site (the site field, also when empty)
  // and the destination's address and port.
  void ReadSiteSide(THit& hit, int url_field, int site_field, int destination_field);
};
