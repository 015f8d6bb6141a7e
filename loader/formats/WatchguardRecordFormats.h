#pragma once

// Two Watchguard logs read as whole records rather than columns: the XML
// log with one element per line, and the Fireware 8.3 syslog export (tab
// columns, the message as name=value pairs).

#include <string>
#include <string_view>

#include "loader/FormatClasses.h"
#include "loader/TextFormats.h"
#include "loader/formats/WatchguardUsers.h"

// "<?xml ": one element per line. "<UserLogin " elements name the user at an
// address; the traffic elements (HTTP and SMTP proxy requests, packet filter
// records, proxy connections and matches) give hits whose source is the
// user logged in from their address, else the address. Attribute values
// arrive escaped: the five predefined entities and numeric references are
// decoded. A "<FWDeny " record is Failed.
class TWatchguardXmlFormat : public TTextFormat {
  ADV_CLASS(TWatchguardXmlFormat, TTextFormat)
  ADV_FORMAT_NAME("Watchguard XML")

  static bool Recognise(std::string_view head);

  // The user table is emptied: a restarted input logs its users in anew.
  void Reset() override;
  bool ParseLine(std::string_view line, THit& hit) override;
  // The "d" attribute the record was dated by.
  std::string_view DateText() override { return date_text_; }

  watchguard::TUserTable& Users() { return users_; }

 protected:
  ~TWatchguardXmlFormat() override = default;

 private:
  void ReadLogin(std::string_view line);
  bool ReadHttpRequest(std::string_view line, THit& hit);
  bool ReadSmtpRequest(std::string_view line, THit& hit);
  // FWAllow, FWDeny (`denied`) and FWStatus (`with_disposition`).
  bool ReadPacket(std::string_view line, THit& hit, bool with_disposition, bool denied);
  // ProxyConnBegin, ProxyConnEnd and (`match`) ProxyMatch.
  bool ReadConnection(std::string_view line, THit& hit, bool match);
  // The record's date ("d", its first "T" a blank) through the loader's
  // parser and offset.
  void DateHit(std::string_view d, THit& hit);
  // The user logged in from the address, else the address.
  std::string_view UserOfAddress(std::string_view address) const;
  // The attribute value decoded into `buffer` (only when it holds a "&").
  static std::string_view Decoded(std::string_view value, std::string& buffer);

  watchguard::TUserTable users_;
  std::string date_buffer_;
  std::string_view date_text_;
  std::string url_;
  std::string source_;
  std::string destination_;
  std::string method_;
  std::string decoded_;
};

// A tab directly followed by "Local" (the collector's priority column):
// exactly four tab columns, the last "date time message". Packet filter
// messages give Socks hits between the two addresses; proxy messages of
// HTTP requests give Web hits.
class TWatchguardFireware83Format : public TTextFormat {
  ADV_CLASS(TWatchguardFireware83Format, TTextFormat)
  ADV_FORMAT_NAME("Fireware 8.3")

  static bool Recognise(std::string_view head);

  bool ParseLine(std::string_view line, THit& hit) override;
  std::string_view DateText() override { return date_text_; }

 protected:
  ~TWatchguardFireware83Format() override = default;

 private:
  bool ReadPacket(std::string_view message, THit& hit);
  bool ReadProxy(std::string_view message, THit& hit);

  std::string_view date_text_;
};
