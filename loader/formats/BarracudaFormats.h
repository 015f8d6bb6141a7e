#pragma once

// The Barracuda Networks appliances' logs.
//
// "Barracuda Spam Firewall" (mail), syslog lines without a year, or behind
// a date and a tab; a "scan[...]" line names sender and recipient after its
// "]: " (fields 7 and 8, the client in brackets in field 1), an
// "inbound/..." line in fields 6 and 7; a subject follows "SUBJ:".
//   Jan  5 10:00:01 mx1 scan[123]: mx1.example.com[10.0.0.5] 1767607201-1 0 0 SCAN -
//   ann@example.com bob@example.org 2.1 0 - SZ:5300 SUBJ:Hello
// Other lines of the appliance give no hit.
//
// "Barracuda Web Filter 410", the comma-separated export under a "Date"
// column line: date and time, client, URL, user, action ("Allowed" or a
// block), (unused), category, size.
//
// "Barracuda Web Filter 410 (Syslog)": after the "httpscan[...]:" tag, 26
// blank-separated fields (a longer tail belongs to the last): Unix time,
// (unused), client, server, (unused) x2, URL, size, (unused), action
// ("ALLOWED", "BLOCKED", other), ..., category 24, the user last ("domain:user").

#include <string>
#include <string_view>

#include "loader/CustomFormats.h"
#include "loader/FormatClasses.h"
#include "loader/IndexFormats.h"

class TBarracudaSpamFirewallFormat : public TCustomFormat {
  ADV_CLASS(TBarracudaSpamFirewallFormat, TCustomFormat)
  ADV_FORMAT_NAME("Barracuda Spam Firewall")

  // Blanks.
  TBarracudaSpamFirewallFormat();

  // The head holds one of the appliance's tags (" scan[", " inbound/",
  // " outbound/", " notify/", " reports: ", " web: "; the first four also
  // after a tab).
  static bool Recognise(std::string_view head);

  // The reference of year-less dates: the input's modified time, else the
  // clock when the input is opened.
  void Open() override;
  // A scan or inbound line's hit; any other line gives none. A year-less
  // date takes its year against the reference.
  bool ParseLine(std::string_view line, THit& hit) override;
  std::string_view DateText() override { return date_text_; }

 protected:
  ~TBarracudaSpamFirewallFormat() override = default;

 private:
  // The date at the start of the line; `rest` := what follows it.
  TDateTime ReadLineDate(std::string_view line, std::string_view& rest);

  std::string_view date_text_;
  TDateTime year_reference_ = 0;
};

class TBarracudaWebFilter410Format : public TIndexFormat {
  ADV_CLASS(TBarracudaWebFilter410Format, TIndexFormat)
  ADV_FORMAT_NAME("Barracuda Web Filter 410")

  // Commas; Date 0, User IP 1, Resource 2, User 3, Action 4, Profile 6,
  // SourceSize 7.
  TBarracudaWebFilter410Format();

  // The head begins with a letter.
  static bool Recognise(std::string_view head);

  // Quoted fields at the separator, empty ones kept.
  void Split(std::string_view line) override;
  // The index format's test, and not the "Date" column line.
  bool IsValid() override;
  // "date time" in the Date column.
  TDateTime GetDateTime() override;
  // Successful for "Allowed" (any case), else Blocked.
  int GetStatus() override;

 protected:
  ~TBarracudaWebFilter410Format() override = default;
};

class TBarracudaWebFilter410SyslogFormat : public TIndexFormat {
  ADV_CLASS(TBarracudaWebFilter410SyslogFormat, TIndexFormat)
  ADV_FORMAT_NAME("Barracuda Web Filter 410 (Syslog)")

  TBarracudaWebFilter410SyslogFormat() = default;

  // The head begins with a digit.
  static bool Recognise(std::string_view head);

  // The hit of an "httpscan[" line of at least 26 fields; any other line
  // gives none.
  bool ParseLine(std::string_view line, THit& hit) override;
  // The record's 26 fields, the surplus kept in the last.
  void Split(std::string_view line) override;
  // 26 fields.
  bool IsValid() override;
  std::string_view DateText() override { return Field(0); }

 protected:
  ~TBarracudaWebFilter410SyslogFormat() override = default;

 private:
  static constexpr int kRecordFields = 26;
};
