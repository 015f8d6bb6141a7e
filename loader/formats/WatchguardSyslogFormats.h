#pragma once

// The Firebox daemons' syslog lines relayed by a Kiwi syslog server: the
// Watchguard loader's fallback, taking every head its other formats refuse.
// Authentication lines log users in and out of an address (the table then
// names the source of later traffic from it); firewall, HTTP and SMTP proxy
// lines and MONITOR lines give hits from fixed places of the line.
//
// The relay's head gives the date: a numeric date (with its time in the
// next column or after a blank), or a month abbreviation and day without a
// year: the year is placed against the input's modified time
// (SyslogDates.h).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "loader/FieldFormats.h"
#include "loader/FormatClasses.h"
#include "loader/LineCursors.h"
#include "loader/formats/WatchguardUsers.h"

class TWatchguardSyslogFormat : public TFieldFormat {
  ADV_CLASS(TWatchguardSyslogFormat, TFieldFormat)
  ADV_FORMAT_NAME("Watchguard with Kiwi's Syslog")

  // No head test: every head the loader's other formats refuse.

  // The user table is emptied: a restarted input logs its users in anew.
  void Reset() override;
  // Split; fewer than three places filled give no hit.
  bool ParseLine(std::string_view line, THit& hit) override;
  // Fills the places: 0 date, 1 time, 2 and 3 the source and destination
  // addresses, 4 and 5 their ports, 6 the user (a mail's sender), 7 and 8
  // method and resource; notes a denied or failed line.
  void Split(std::string_view line) override;
  std::string_view DateText() override;

  watchguard::TUserTable& Users() { return users_; }

 protected:
  ~TWatchguardSyslogFormat() override = default;

 private:
  enum TPlace : int {
    kDate,
    kTime,
    kSource,
    kDestination,
    kSourcePort,
    kDestinationPort,
    kUser,
    kMethod,
    kResource,
    kPlaceCount
  };

  void Fill(TPlace place, std::string_view text) {
    places_[place] = text;
    filled_ |= 1u << place;
  }
  bool Filled(TPlace place) const { return (filled_ >> place & 1u) != 0; }

  void ReadLogin(std::string_view line);
  void ReadDaemonLine(std::string_view line);
  void ReadMonitorLine(std::string_view line);
  // The head split at tabs, else blanks, else commas; the parts answered.
  int SplitHead(std::string_view head);
  // Date and time from the head's parts.
  void ReadHeadDate(std::string_view text, int parts);
  void ReadFirewallMessage(std::string_view message);
  // After the first "[": source address to ":", its port to a blank, the
  // destination address to ":".
  void ReadBracketedAddresses(TLineCursor& cursor);
  void ReadHttpMessage(std::string_view message);
  void ReadMailMessage(std::string_view message);
  TDateTime LineDateTime();

  watchguard::TUserTable users_;
  std::array<std::string_view, kPlaceCount> places_{};
  uint32_t filled_ = 0;
  // The places counted (the line's field count).
  int count_ = 0;
  bool denied_ = false;
  bool failed_ = false;
  std::array<std::string_view, kMaxFields> head_{};
  // "yyyy/mm/dd" of a head that named its month; empty otherwise.
  std::string month_date_;
};
