#pragma once

// The Clavister firewall's syslog lines (also written by the D-Link DFL-1600):
// the collector's date and time, then after "EFW:" the event as name=value
// pairs. USERAUTH events name the user logged in at an address; the
// connection events after them from that address are that user's.
//
// Three layouts of the pairs, each with its own places: plain events
// (src, srcip, dst, destip, srcport, destport, action), connection events
// (they name "conndestip") and connection events with a URL ("url=").
// The places are made once; a line picks its layout without allocating.

#include <cstdint>
#include <string>
#include <string_view>

#include "loader/FormatClasses.h"
#include "loader/formats/KiwiSyslogFormats.h"
#include "loader/formats/WatchguardUsers.h"

class TNamePlaces;

class TClavisterFormat : public TKiwiSyslogFormat {
  ADV_CLASS(TClavisterFormat, TKiwiSyslogFormat)
  ADV_FORMAT_NAME("Clavister Firewall")

  // The layouts' places, by the field they fill.
  enum TLayout : uint8_t { kPlainLayout, kConnectionLayout, kURLLayout };

  TClavisterFormat();

  // The year of a year-less date is placed against the input's reference.
  void Open() override;
  // Split, IsValid, GetAddresses; a line whose addresses are both known
  // gives a hit with its date, status and (a URL event) category.
  bool ParseLine(std::string_view line, THit& hit) override;
  // The date and time, then the pairs after "EFW:" (a USERAUTH event fills
  // the table of users and no field).
  void Split(std::string_view line) override;
  // More than 4 fields.
  bool IsValid() override;
  // The sides by the line's layout, then each user by the table of users;
  // true only when both addresses are known.
  bool GetAddresses(THit& hit) override;
  // The date and time text through the loader's parser and offset.
  TDateTime GetDateTime() override;
  std::string_view DateText() override { return date_time_; }
  // Blocked for a "drop" action (any case); an event with a URL is
  // Successful only for an "allow" action.
  int GetStatus() override;
  // The "categories" of an event with a URL.
  std::string_view GetProfile() override;
  // The plain layout.
  void InitNameTable() override;

  TLayout Layout() const { return layout_; }
  watchguard::TUserTable& Users() { return users_; }

 protected:
  ~TClavisterFormat() override = default;

 private:
  void ReadDateAndTime(std::string_view line);
  void ReadUserLogin(std::string_view event);
  void SplitPairs(std::string_view event, const TNamePlaces& places);
  bool ReadPlainSides(THit& hit);
  // A "name=address/port" value of an IPv4 or IPv6 event.
  void ReadVersionedSide(std::string_view value, THit& hit, bool user);
  // An empty side takes its dotted address; a side named by text without an
  // address takes the address the text spells.
  void CompleteSide(THit& hit, bool user);

  TLayout layout_ = kPlainLayout;
  TDateTime reference_ = 0;
  // "date time" of the line, rebuilt into this buffer.
  std::string date_time_;
  watchguard::TUserTable users_;
};

// The D-Link DFL-1600: the Clavister events under their own name.
class TDLinkFormat : public TClavisterFormat {
  ADV_CLASS(TDLinkFormat, TClavisterFormat)
  ADV_FORMAT_NAME("DFL-1600")

 protected:
  ~TDLinkFormat() override = default;
};
