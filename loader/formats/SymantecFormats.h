#pragma once

// The gateway-security and web-security products: the web filter's
// comma-separated log with numbered keys, the gateway firewalls' connection
// lines (8.0 and the Enterprise Firewall), the 5400 appliances' tab-separated
// lines, the 5620 appliances' daemon lines and the 5420 appliances'
// comma-separated export. Most fields are named in the line itself.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "loader/FieldFormats.h"
#include "loader/FormatClasses.h"
#include "loader/IndexFormats.h"

// "yyyymmdd,hhmmss,...,10=user,11=client,...,60=url,...": pieces at commas
// that no backslash escapes.
class TSymantecFormat : public TFieldFormat {
  ADV_CLASS(TSymantecFormat, TFieldFormat)
  ADV_FORMAT_NAME("Symantec WebSecurity")

  TSymantecFormat();

  // The head begins with a digit.
  static bool Recognise(std::string_view head);

  // The field format's hit; then the URL of "60=" and its protocol, and a
  // "(guest)" user as the client's address.
  bool ParseLine(std::string_view line, THit& hit) override;
  // The date and the time, then every piece before an unescaped comma (the
  // text after the last comma is none); at most 101 fields, the rest
  // dropped.
  void Split(std::string_view line) override;
  // The keys "10=", "11=" and "60=" are all present.
  bool IsValid() override;
  // Strict integers: yyyymmdd and hhmmss (a malformed one fails the line).
  TDateTime GetDate() override;
  TDateTime GetTime() override;
  std::string_view GetUser() override;
  uint32_t GetUserIP() override;

 protected:
  ~TSymantecFormat() override = default;

 private:
  int user_index_ = -1;
  int client_index_ = -1;
  int url_index_ = -1;
};

// The gateway firewall's connection lines: a syslog head up to "] ", then
// values by their names, read forward only.
class TSymantecSGSFormat : public TFieldFormat {
  ADV_CLASS(TSymantecSGSFormat, TFieldFormat)
  ADV_FORMAT_NAME("Symantec SGS 8.0")

  static constexpr int kSlots = 17;  // slots 1 to 16

  // The head holds "logServiced[".
  static bool Recognise(std::string_view head);

  // Ten to fourteen values: a connection (a "Failure" fails it); fifteen or
  // more: a daemon's request with its result and protocol. Fewer: no hit.
  bool ParseLine(std::string_view line, THit& hit) override;
  // Only a line naming a destination ("Destination Name=" or
  // "Destination IP=") is read.
  void Split(std::string_view line) override;

  int ValueCount() const { return count_; }
  std::string_view Slot(int slot) const { return slots_[slot]; }

 protected:
  ~TSymantecSGSFormat() override = default;

 private:
  void ReadHead(std::string_view head);
  void ReadConnection(THit& hit);
  void ReadDaemon(THit& hit);

  std::array<std::string_view, kSlots> slots_{};
  int count_ = 0;
  bool http_daemon_ = false;
  bool mail_daemon_ = false;
  bool failure_ = false;
  std::string date_text_;  // "yyyy/m/d" of the head, reused
};

// The Enterprise Firewall writes the same lines; it is chosen only as the
// loader's default format (detection stops at the format before it).
class TSymantecEnterpriseFirewallFormat : public TSymantecSGSFormat {
  ADV_CLASS(TSymantecEnterpriseFirewallFormat, TSymantecSGSFormat)
  ADV_FORMAT_NAME("Symentec Enterprise Firewall 8.0")

 protected:
  ~TSymantecEnterpriseFirewallFormat() override = default;
};

// Tab-separated lines, led by a syslog head or by date and time columns;
// the named columns that follow map the attributes line by line.
class TSymantecSGS5400Format : public TIndexFormat {
  ADV_CLASS(TSymantecSGS5400Format, TIndexFormat)
  ADV_FORMAT_NAME("Symantec SGS 5400")

  TSymantecSGS5400Format();

  // More than 10 tabs, or "Offset\t" or "Offset=".
  static bool Recognise(std::string_view head);

  void Split(std::string_view line) override;
  bool IsValid() override;
  // Month names in French and Turkish read as the English ones.
  TDateTime GetDate() override;
  // Blocked for a denial in the line or a "Denied" state; else by the
  // result code, else by the state.
  int GetStatus() override;
  // The code GetStatus found (it runs first).
  int GetStatusCode() override;
  int GetProtocol() override;
  uint32_t GetDuration() override;

 protected:
  ~TSymantecSGS5400Format() override = default;

 private:
  // Field 0 as a syslog head: the fields from 1 on move up by five.
  void SplitSyslogHead();
  void MapNamedFields(bool name_value_fields);

  bool blocked_ = false;
  std::string_view status_code_;
  std::string date_text_;  // reused
};

// Daemon lines: a date-time, the daemon's name and a list of name=value
// items after it.
class TSymantecSGS5620Format : public TIndexFormat {
  ADV_CLASS(TSymantecSGS5620Format, TIndexFormat)
  ADV_FORMAT_NAME("Symantec SGS 5620")

  // Positions of the values: "Source IP" 0 ... "Result" 13.
  static constexpr int kValueCount = 14;

  TSymantecSGS5620Format();

  // The head holds "Daemon.".
  static bool Recognise(std::string_view head);

  void Split(std::string_view line) override;
  // A side was mapped and the daemon is "smtpd", "httpd" or "kernel".
  bool IsValid() override;
  TDateTime GetDateTime() override;
  int GetStatusCode() override;
  // Failed for a result code below 200 or above 399.
  int GetStatus() override;
  uint32_t GetDuration() override;
  std::string_view GetSite() override;
  std::string_view GetUser() override;

  std::string_view Daemon() const { return daemon_; }

 protected:
  ~TSymantecSGS5620Format() override = default;

 private:
  void MapValues();
  std::string_view SideText(std::string_view value) const;

  std::string_view date_time_;
  std::string_view daemon_;
  bool valid_ = false;
};

// The 5420 appliances' export: commas, empty fields kept; quoted lines are
// headings.
class TSymantecSGS5420Format : public TIndexFormat {
  ADV_CLASS(TSymantecSGS5420Format, TIndexFormat)
  ADV_FORMAT_NAME("SGS 5420")

  TSymantecSGS5420Format();

  // The head begins with a double quote.
  static bool Recognise(std::string_view head);

  bool IsValid() override;
  // The Date field's date and the time after its first blank.
  TDateTime GetDateTime() override;
  // The address of field 12 ("<address> Name") when it has one; else the
  // User field.
  std::string_view GetUser() override;

 protected:
  ~TSymantecSGS5420Format() override = default;
};
