#pragma once

// What Cisco devices send to a syslog collector, and the logs of the VPN
// concentrator and the cache engine.
//
// The syslog formats know a few message identifiers each (the text after
// "%" up to the colon, such as PIX-5-304001) and turn only those into hits;
// a line of any other message is read and gives none. The collector puts
// columns of its own before the message (its date, the device's host, a
// facility); the IOS and PIX formats find the date among them. Their lines
// are read in place by a bounded cursor: every field is a view into the
// line, and a part the line lacks reads empty.
//
// The IOS and PIX formats fill fields 1 to 11 of the field table themselves
// (GetFields()[k - 1] holds field k) and read the hit from them; the ASA
// format reads its words directly. Dates without a year take the year of
// the input's modified time (SyslogYear).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "loader/FieldFormats.h"
#include "loader/FormatClasses.h"
#include "loader/IndexFormats.h"
#include "loader/formats/SquidFormats.h"
#include "loader/formats/SyslogHeadDates.h"

class TLineCursor;

// Router firewall and access-list messages: session audit trails, blocked
// Java applets, and the access lists' logged packets (with and without
// ports). Link, line-protocol, ISDN and configuration messages identify a
// router's log but give no hits.
class TCiscoIOSFormat : public TFieldFormat {
  ADV_CLASS(TCiscoIOSFormat, TFieldFormat)
  ADV_FORMAT_NAME("Cisco IOS")

  // The field table's size: the collector's columns, then the words of one.
  static constexpr int kColumns = 202;

  // The head holds one of the router's message identifiers.
  static bool Recognise(std::string_view head);

  // The date into fields 1 and 2, then the message. The device's own
  // "*Mon dd hh:nn:ss" stamp wins wherever it stands (month, day and time
  // are the words after the "*"); else the collector's tab columns date the
  // line by their first, or its one-column head ("<189>Mar  1 00:12:34
  // router1 ", as rsyslog and syslog-ng write it) by the words found in it
  // (TSyslogHeadDate).
  void Split(std::string_view line) override;
  // A line whose message reached its destination gives a hit: addresses,
  // ports, sizes, the protocol by the destination port, Blocked for denied
  // packets and blocked applets.
  bool ParseLine(std::string_view line, THit& hit) override;
  std::string_view DateText() override { return Field(0); }

  // The count of fields the last line reached (3: its identifier only).
  int ReachedFields() const { return reached_; }
  bool Blocked() const { return blocked_; }

 protected:
  ~TCiscoIOSFormat() override = default;

 private:
  void ReadDate(std::string_view prefix);
  // The date among the words of a collector's one-column head.
  void ReadHeadDate(std::string_view head);
  void ReadMessage(std::string_view message);
  void ReadVerdict(TLineCursor& cursor);
  void ReadAuditTrail(TLineCursor& cursor);
  void ReadJavaBlock(TLineCursor& cursor);
  void ReadAccessListIcmp(TLineCursor& cursor);
  void ReadAccessListPorts(TLineCursor& cursor);
  // Field k (1 to 11) and the count reached by writing it.
  void Put(int field, std::string_view text) { GetFields()[field - 1] = text; }
  std::string_view Get(int field) { return GetFields()[field - 1]; }
  void Reach(int count) { reached_ = count; }

  std::array<std::string_view, kColumns> columns_{};
  std::string date_text_;  // "yyyy/m/d" of a device stamp, reused
  TSyslogHeadDate head_date_{TSyslogHeadDate::TRule::kPixAnalysis};
  int reached_ = 0;
  bool blocked_ = false;
};

// Firewall messages: only URL accesses (PIX-5-304001) give hits. The date
// is assembled from whatever columns the collector wrote before the message.
class TCiscoPixFormat : public TFieldFormat {
  ADV_CLASS(TCiscoPixFormat, TFieldFormat)
  ADV_FORMAT_NAME("Cisco Pix")

  static constexpr int kColumns = 101;

  // The head holds "%PIX".
  static bool Recognise(std::string_view head);

  void Split(std::string_view line) override;
  // A URL access gives a Web hit: the user (or the client's address), the
  // site and the URL.
  bool ParseLine(std::string_view line, THit& hit) override;
  // The inherited test, and the text is not "Unresolved" (any case): an
  // address the collector could not name is no name.
  bool IsPresent(std::string_view text) const override;
  std::string_view DateText() override { return Field(0); }

  int ReachedFields() const { return reached_; }

 protected:
  ~TCiscoPixFormat() override = default;

 private:
  void ReadDate(std::string_view prefix);
  void VisitColumn(std::string_view column);
  void ReadMessage(std::string_view message);
  void Put(int field, std::string_view text) { GetFields()[field - 1] = text; }
  std::string_view Get(int field) { return GetFields()[field - 1]; }
  // A side's text and address completed from each other, as a hit shows it.
  void CompleteSide(THit& hit, bool user);

  std::array<std::string_view, kColumns> columns_{};
  // Up to three single words of a date ("Mar", "1", "2026"), last first.
  std::array<std::string_view, 3> gathered_{};
  int gathered_count_ = 0;
  std::string date_text_;  // the date assembled from them, reused
  std::string side_text_;
  int reached_ = 0;
};

// The adaptive security appliance's messages: address translations built
// (305011) and URL accesses (304001). The date stands before the message,
// after a "<priority>" the collector may keep, in one of three layouts:
//   - tab columns, the first "yyyy-mm-dd hh:nn:ss" (or month first);
//   - comma columns, the second "mm/dd/yy hh:nn:ss";
//   - blank-separated words: the appliance's own stamp with its year ("Apr
//     29 2013 12:59:50", then a zone word or the device's name perhaps);
//     the collector's "Mon dd hh:nn:ss host" and that stamp after it; or
//     the collector's date alone, its year placed as for any year-less date.
class TCiscoASA5510Format : public TFieldFormat {
  ADV_CLASS(TCiscoASA5510Format, TFieldFormat)
  ADV_FORMAT_NAME("Cisco ASA")

  TCiscoASA5510Format();

  // The head holds "%ASA-".
  static bool Recognise(std::string_view head);

  // Reads the line itself (no split, no getters). A date that cannot be
  // read gives a date warning and no hit; a time that cannot, a warning
  // and midnight. The date-time takes no zone offset.
  bool ParseLine(std::string_view line, THit& hit) override;
  std::string_view DateText() override { return date_view_; }

  // Whether an interface name is one of the inside labels ("inside",
  // "Internal_Interface", "LAN", any case): its endpoint is the user's side.
  static bool IsInsideLabel(std::string_view interface_name);

 protected:
  ~TCiscoASA5510Format() override = default;

 private:
  // The date and time of the prefix by its layout (tabs, commas or
  // blanks, after a priority); false (after the warning) when the date
  // cannot be read.
  bool ReadDateTime(std::string_view prefix, TDateTime& value);
  bool ReadBlankDateTime(std::string_view prefix, TDateTime& value);
  bool ReadTabDateTime(std::string_view prefix, TDateTime& value);
  bool ConvertDate(std::string_view text, std::string_view layout, TDateTime& value);
  TDateTime ConvertTime(std::string_view text);
  // The date "year-mm-day" from the words, the month by its name.
  bool ConvertBuiltDate(std::string_view year, std::string_view month_name, std::string_view day,
                        TDateTime& value);
  bool ReadTranslation(std::string_view message, THit& hit);
  bool ReadUrlAccess(std::string_view message, THit& hit);

  std::array<std::string_view, kMaxFields> words_{};
  std::string unescaped_;  // the line without the collector's escapes, reused
  std::string date_text_;  // a date assembled from words, reused
  std::string_view date_view_;
};

// The concentrator's comma-separated event log: the date, the time and the
// client address, and the user of a "Group [..] User [..]" event.
class TCiscoVPNConcentratorFormat : public TIndexFormat {
  ADV_CLASS(TCiscoVPNConcentratorFormat, TIndexFormat)
  ADV_FORMAT_NAME("Cisco VPN Concentrator")

  TCiscoVPNConcentratorFormat();

  // The head holds "IKE/".
  static bool Recognise(std::string_view head);

  // Column 7 "Group [name] User [user] ..." gives the user; else the
  // inherited user.
  std::string_view GetUser() override;

 protected:
  ~TCiscoVPNConcentratorFormat() override = default;
};

// The cache engine's common-log output.
class TCiscoCacheAdditionalFormat : public TSquidAdditionalFormat {
  ADV_CLASS(TCiscoCacheAdditionalFormat, TSquidAdditionalFormat)
  ADV_FORMAT_NAME("Cisco Cache Engine (Squid Additional)")

 protected:
  ~TCiscoCacheAdditionalFormat() override = default;
};

// The cache engine's native log, separated by tabs.
class TCiscoCacheFormat : public TSquidNativeFormat {
  ADV_CLASS(TCiscoCacheFormat, TSquidNativeFormat)
  ADV_FORMAT_NAME("Squid Cisco Cache")

  TCiscoCacheFormat();

 protected:
  ~TCiscoCacheFormat() override = default;
};
