#pragma once

// The Watchguard firewalls' delimited logs: the older Firebox's blank-
// separated packet log ("format 1"), the comma-separated exports ("format
// 2", with or without the "WG_WatchGuard," tag, and the Firebox export with
// its own column header), the name=value log ("format 3") and the Firebox 10
// CSV export. The record logs (XML, Fireware, relayed syslog) are in
// WatchguardRecordFormats.h and WatchguardSyslogFormats.h.
//
// The formats on TCustomFormat take the columns the user mapped over their
// own; the blank-separated ones the loader's separator too. The comma
// exports always split at ",": the loader's separator is a blank unless the
// user set another, and a blank splits no comma export.

#include <string>
#include <string_view>

#include "loader/CustomFormats.h"
#include "loader/FormatClasses.h"
#include "loader/IndexFormats.h"

// "DO_NOT_EDIT_THIS_FILE!": blank-separated packet lines. Field 5 is the
// packet's direction: a line that is not "out" reads source and destination
// (and their ports) exchanged.
class TWatchguard1Format : public TCustomFormat {
  ADV_CLASS(TWatchguard1Format, TCustomFormat)
  ADV_FORMAT_NAME("Watchguard format 1")

  TWatchguard1Format();

  static bool Recognise(std::string_view head);

  // Field 4 is "Allow" or "deny" (any case). No count test: a field the
  // line lacks reads empty.
  bool IsValid() override;
  // "Allow" Successful, "deny" Blocked, else Failed.
  int GetStatus() override;
  // The site port's kind; when Unknown, the user port's.
  int GetProtocol() override;
  std::string_view GetUser() override;
  int GetUserPort() override;
  std::string_view GetSite() override;
  int GetSitePort() override;

 protected:
  ~TWatchguard1Format() override = default;

 private:
  // Field 5 is not "out": the sides are exchanged.
  bool Exchanged() const;
};

// "Packet Type," or "WG_WatchGuard,": the comma-separated export. The
// resource may name both ports ("(ports 1034, 80)") or say "from blocked";
// the protocol field reads "http/tcp" or "80/tcp".
class TWatchguard2Format : public TCustomFormat {
  ADV_CLASS(TWatchguard2Format, TCustomFormat)
  ADV_FORMAT_NAME("Watchguard format 2")

  TWatchguard2Format();

  static bool Recognise(std::string_view head);

  // The column header ("Packet Type,") gives no hit; a resource that said
  // "from blocked" makes the hit Blocked.
  bool ParseLine(std::string_view line, THit& hit) override;
  // Quoted fields at ",", empty ones kept, after a leading "WG_WatchGuard,".
  void Split(std::string_view line) override;
  // Field 1 "Outgoing": the size is bytes in; else bytes out.
  bool GetSizes(THit& hit) override;
  // The Date field as "MM/DD/YYYY hh:nn:ss", whatever the loader's order,
  // with no offset.
  TDateTime GetDateTime() override;
  int GetProtocol() override;
  int GetUserPort() override;
  int GetSitePort() override;
  std::string_view GetResource() override;

 protected:
  ~TWatchguard2Format() override = default;

 private:
  // The "(ports a, b)" of the resource: true with both texts when it has
  // one with ", ".
  bool ResourcePorts(std::string_view& user_port, std::string_view& site_port);

  bool blocked_ = false;
  std::string_view site_port_text_;
};

// The Firebox's export under its own column header; read as format 2 with
// the columns one to the right.
class TWatchguardFireboxFormat : public TWatchguard2Format {
  ADV_CLASS(TWatchguardFireboxFormat, TWatchguard2Format)
  ADV_FORMAT_NAME("Format 2 for Firebox")

  TWatchguardFireboxFormat();

  // The head begins with the column header (a head shorter than the header
  // is compared over its own length).
  static bool Recognise(std::string_view head);

  // The column header gives no hit.
  bool ParseLine(std::string_view line, THit& hit) override;
  // More than 10 fields.
  bool IsValid() override;

 protected:
  ~TWatchguardFireboxFormat() override = default;
};

// "id=": blank-separated name=value pairs, the names mapping the columns
// afresh on every line (the first four characters of a name decide).
class TWatchguard3Format : public TCustomFormat {
  ADV_CLASS(TWatchguard3Format, TCustomFormat)
  ADV_FORMAT_NAME("Watchguard format 3")

  TWatchguard3Format();

  static bool Recognise(std::string_view head);

  // Quoted fields, then the pairs' values replace their fields and their
  // names map the attributes; the protocol kind of the line.
  void Split(std::string_view line) override;
  // More than 6 fields.
  bool IsValid() override;
  // A Date field holding a blank is date and time.
  TDateTime GetDateTime() override;
  int GetProtocol() override;
  int GetUserPort() override;
  int GetSitePort() override;
  // A "(ports a, b)" resource gives the ports and no resource.
  std::string_view GetResource() override;
  // The "sent" value as a strict integer (raises for any other text).
  uint32_t GetSourceSize() override;

 protected:
  ~TWatchguard3Format() override = default;

 private:
  std::string_view user_port_text_;
  std::string_view site_port_text_;
  int protocol_ = 10;
};

// The Firebox 10 CSV export: its head names "Disposition" and "Date-Time".
class TWatchguardFirebox10Format : public TIndexFormat {
  ADV_CLASS(TWatchguardFirebox10Format, TIndexFormat)
  ADV_FORMAT_NAME("Firebox 10")

  TWatchguardFirebox10Format();

  static bool Recognise(std::string_view head);

  void Split(std::string_view line) override;
  // Two fields or more, field 0 not "Type" (the column header). No count
  // test: a field the line lacks reads empty.
  bool IsValid() override;
  // The Date field: date, a blank, time.
  TDateTime GetDateTime() override;
  // "Allow" (exactly) Successful, else Failed.
  int GetStatus() override;

 protected:
  ~TWatchguardFirebox10Format() override = default;
};
