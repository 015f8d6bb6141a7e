#pragma once

// The Bloxx web filter's logs.
//
// "Bloxx Proxy (W3C)": blank-separated columns named by "#Fields:" lines
// (again mid-file when the log restarts); the user and the category may
// stand in double quotes.
//
// "Bloxx Proxy (Syslog)": four tab-separated parts, the first the date and
// time, the last the filter's record of blank-separated fields:
//   2026-01-05 10:00:01<tab>fw1<tab>user.info<tab>Bloxx: 1 2 - 4 5 ann GET http://www.example.com/
//   News ALLOWED 10.0.0.5 -
// fields: "Bloxx:", (unused) ..., user 6, URL 8, category 9, action 10
// ("ALLOWED" or "BLOCKED"), the client of an allowed request 11, of a
// blocked one 12. An empty field 3 is left out.

#include <string>
#include <string_view>

#include "loader/CommonFormats.h"
#include "loader/FieldFormats.h"
#include "loader/FormatClasses.h"

class TBloxxProxyFormat : public TCommonFormat {
  ADV_CLASS(TBloxxProxyFormat, TCommonFormat)
  ADV_FORMAT_NAME("Bloxx Proxy (W3C)")

  // Blanks, empty fields kept.
  TBloxxProxyFormat();

  // The head begins with "#".
  static bool Recognise(std::string_view head) { return head.starts_with('#'); }

  // Without the double quotes at either end.
  std::string_view GetUser() override;
  std::string_view GetProfile() override;
  void GetHeaderNames(THeaderNames& names) override;

 protected:
  ~TBloxxProxyFormat() override = default;
};

class TBloxxProxySyslogFormat : public TFieldFormat {
  ADV_CLASS(TBloxxProxySyslogFormat, TFieldFormat)
  ADV_FORMAT_NAME("Bloxx Proxy (Syslog)")

  TBloxxProxySyslogFormat() = default;

  // The head holds "Bloxx:".
  static bool Recognise(std::string_view head);

  // The hit of a usable line (see IsValid); raises "Unrecognised action: "
  // for an action other than "ALLOWED" and "BLOCKED" (the line gives no
  // hit).
  bool ParseLine(std::string_view line, THit& hit) override;
  // The four tab-separated parts; the date and time of the first; the
  // fields of the last.
  void Split(std::string_view line) override;
  // A dated line whose record begins with "Bloxx:" (any case).
  bool IsValid() override;
  std::string_view DateText() override { return date_text_; }

 protected:
  ~TBloxxProxySyslogFormat() override = default;

 private:
  static constexpr int kParts = 4;
  static constexpr int kResetFields = 13;

  TDateTime date_time_ = 0;
  std::string_view date_text_;
};
