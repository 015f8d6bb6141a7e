#pragma once

// SonicWall firewall logs: the event log of " -"-separated fields (also as
// mailed by the device, with its mail header), and "=" separated syslog
// messages. The event log records incidents (attacks, blocked sites) and
// holds no result: each of its lines is Failed.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "loader/FieldFormats.h"
#include "loader/FormatClasses.h"
#include "loader/formats/KiwiSyslogFormats.h"

class THit;

// The event log: date-time, message, source, destination, code, ..., URL.
class TSonicWallFormat : public TFieldFormat {
  ADV_CLASS(TSonicWallFormat, TFieldFormat)
  ADV_FORMAT_NAME("SonicWall")

  TSonicWallFormat();

  // The head holds a line that does not begin with "SonicWall" (any case):
  // the lines that do (each with its LF, CR or CR LF) are passed over. The
  // first other line must not be a name=value syslog message opening with
  // the word "id=firewall" (after a priority or a collector's head, if any).
  static bool Recognise(std::string_view head);

  // A mail's "Log successfully sent via email" line gives no hit.
  bool ParseLine(std::string_view line, THit& hit) override;
  // Fields at " -", empty ones kept, each trimmed of tabs, blanks and "-".
  void Split(std::string_view line) override;
  // More than 3 fields, and not a line of the mail's header.
  bool IsValid() override;
  // The source's name, address and port.
  bool GetUserDetails(THit& hit) override;
  // The destination's address and port; the URL (the rest of the line from
  // field 6 on) or the destination's address as the site; the protocol by
  // the destination port, Web when it names none.
  bool GetSiteDetails(THit& hit) override;
  TDateTime GetDateTime() override;
  std::string_view DateText() override { return Field(0); }
  int GetStatus() override;
  // The text after "Code:" in field 4.
  std::string_view GetProfile() override;

  // An address field: "[Source:|Destination:] address, port[, interface],
  // name"; parts it lacks are empty.
  struct TSide {
    std::string_view address;
    std::string_view port;
    std::string_view name;
  };
  static TSide ReadSide(std::string_view field);
  // The line's fields at " -", empty ones kept (SplitByString's split for
  // this separator); answers their count, at most fields.size().
  static int SplitAtSeparator(std::string_view line, std::span<std::string_view> fields);

 protected:
  ~TSonicWallFormat() override = default;

 private:
  std::string_view line_;
  std::string unspecified_;
};

// Syslog messages of name=value pairs split at "=", so each field holds a
// value and the next name. Chosen only as the loader's default format.
class TSonicWallMiscFormat : public TFieldFormat {
  ADV_CLASS(TSonicWallMiscFormat, TFieldFormat)
  ADV_FORMAT_NAME("SonicWall Misc")

  TSonicWallMiscFormat();

  // The head holds "Syslog".
  static bool Recognise(std::string_view head);

  // More than 11 fields.
  bool IsValid() override;
  // The quoted time value of field 3.
  TDateTime GetDateTime() override;
  std::string_view DateText() override { return date_text_; }
  // The address before the ":" of field 9 (user) or 10 (site).
  uint32_t GetUserIP() override;
  uint32_t GetSiteIP() override;

 protected:
  ~TSonicWallMiscFormat() override = default;

 private:
  std::string_view date_text_;
};

// Syslog lines in the firewall reporting layout through a collector (the
// Kiwi layout), as SonicOS writes them: a "time" ending " UTC", addresses
// with an interface after the port ("10.0.0.1:1025:X0").
class TSonicWallHardwareFormat : public TKiwiSyslogFormat {
  ADV_CLASS(TSonicWallHardwareFormat, TKiwiSyslogFormat)
  ADV_FORMAT_NAME("SonicWall Hardware")

  // The Kiwi rule; then a protocol still Unknown takes the destination
  // port's.
  bool GetSiteDetails(THit& hit) override;
  // "time" without a closing " UTC" marker, through the date parser.
  TDateTime GetDateTime() override;
  std::string_view DateText() override;

 protected:
  ~TSonicWallHardwareFormat() override = default;
};
