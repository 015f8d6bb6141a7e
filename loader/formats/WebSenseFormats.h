#pragma once

// The WebSense content filter's logs.
//
// "WebSense", the comma-separated text log whose values may stand in double
// quotes: date, time, disposition, user, site address, site, protocol,
// category, two unused columns and the URL (the user may remap them through
// the loader's settings):
//   "01/05/2026","10:00:01","Observed","ann","192.0.2.10","www.example.com","HTTP","News","-","-","http://www.example.com/"
// A line is used only when its protocol column names a known protocol.
//
// "WebSense BCP 6.3", the export that writes one record over several
// blank-separated lines, each named by its first word:
//   time=Mon 05 Jan 10:00:01 2026
//   server=fw1 source=10.0.0.5 destination=192.0.2.10
//   protocol= "HTTP"
//   url= "http://www.example.com/index.html"
//   port= "80"
//   category= 12 (News and Media)
//   user= "ann"
//   bytes sent=120 bytes received=5300 duration=2
// A "time=" line starts a record afresh; the "bytes" line completes it and
// gives its hit.

#include <string>
#include <string_view>

#include "loader/CustomFormats.h"
#include "loader/FieldFormats.h"
#include "loader/FormatClasses.h"

class TWebSenseFormat : public TCustomFormat {
  ADV_CLASS(TWebSenseFormat, TCustomFormat)
  ADV_FORMAT_NAME("WebSense")

  // Date 0, Time 1, User 3, Site IP 4, Site 5, Protocol 6, Profile 7,
  // Resource 10.
  TWebSenseFormat();

  // The head holds "Prevented" or "Observed".
  static bool Recognise(std::string_view head);

  // Splits at the separator, then every field loses the double quotes at
  // its ends.
  void Split(std::string_view line) override;
  // The Protocol field names a known protocol.
  bool IsValid() override;
  int GetProtocol() override;
  // Blocked for a line whose disposition reads "Prevented" (any column,
  // any case), else Successful.
  int GetStatus() override;

 protected:
  ~TWebSenseFormat() override = default;
};

class TWebSenseBCPFormat : public TFieldFormat {
  ADV_CLASS(TWebSenseBCPFormat, TFieldFormat)
  ADV_FORMAT_NAME("WebSense BCP 6.3")

  TWebSenseBCPFormat();

  // False only when the head holds both "Prevented" and "Observed".
  static bool Recognise(std::string_view head);

  // Takes the line into the record being collected; the "bytes" line gives
  // the record's hit (raising, with no hit, for a date that does not read).
  bool ParseLine(std::string_view line, THit& hit) override;
  std::string_view DateText() override { return date_text_; }
  // A new input: no record is being collected.
  void Reset() override;

  // The record being collected, one text per value, in the order of its
  // stored names ("Date", "Time", "SourceIP", ... "Duration").
  struct TBCPRecord {
    std::string date, time, source_ip, dest_port, protocol, site, dest_ip, profile, user,
        bytes_sent, bytes_received, duration;
    void Clear();
  };

 protected:
  ~TWebSenseBCPFormat() override = default;

 private:
  // Lines of 2 to 14 fields; the first word names the line.
  static constexpr int kMinFields = 2;
  static constexpr int kMaxLineFields = 14;

  void ReadTimeLine();
  void ReadCategoryLine(std::string_view line);
  void GiveRecord(THit& hit);

  TBCPRecord record_;
  bool record_open_ = false;
  std::string date_text_;
  std::string unspecified_;
};
