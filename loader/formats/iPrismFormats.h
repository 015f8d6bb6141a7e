#pragma once

// The iPrism filter's logs.
//
// Monitor log (tab-separated; the date field is "date time", read without
// the loader's time offset; "-" as the user reads "<Unspecified>"):
//   date 0, user 2, client address 4, category 5, URL 8
// RT log: as the monitor log with duration (seconds) 7 and bytes 8, no URL.
// Monitor log 4.2: protocol 0, date 1, user 3, client address 5,
//   category 6, bytes in 9, bytes out 10, URL 11.
// The RT and 4.2 logs cannot be told from the monitor log by their heads:
// they are read only as the loader's chosen default format.
//
// Syslog v4: the tab-separated record after "iprism: ": protocol 1, Unix
// time 2, client address 4, status 5, user 6 ("-": the client address),
// bytes 7, URL 8, category 9, duration 10, method 11, status code 12.
// Lines of the log's own ("File: ", "=...", "goodbye") give no hit.
//
// Syslog (TiPrismSyslogFormat), two layouts after a syslog head "...]: ":
//   name=value  time="date time" proto= duration=h:mm:ss rcvd= src=
//               dstname= cat_page="category" cat_action=pass|block|...
//               user= op= arg= result=
//   columns     the message's tab (or "<009>") separated parts: protocol 0,
//               duration 2, client 3, action/code 4, bytes 5, method 6,
//               URL 7, category 11; the date and time are found among the
//               head's parts (TSyslogHeadDate).
// A name=value duration is a time of day, stored in milliseconds as every
// other duration is.

#include <array>
#include <string_view>

#include "loader/FormatClasses.h"
#include "loader/IndexFormats.h"
#include "loader/formats/SyslogHeadDates.h"

class TiPrismMonitorFormat : public TIndexFormat {
  ADV_CLASS(TiPrismMonitorFormat, TIndexFormat)
  ADV_FORMAT_NAME("iPrism Monitor Log")

  TiPrismMonitorFormat();

  // Any head: the loader tries it after the syslog layouts.
  static bool Recognise(std::string_view /*head*/) { return true; }

  // The date field's date (whole days) plus its time after the first blank;
  // no time offset.
  TDateTime GetDateTime() override;
  // Web.
  int GetProtocol() override;
  // "<Unspecified>" for a user of exactly "-".
  std::string_view GetUser() override;

 protected:
  ~TiPrismMonitorFormat() override = default;
};

class TiPrismRTFormat : public TiPrismMonitorFormat {
  ADV_CLASS(TiPrismRTFormat, TiPrismMonitorFormat)
  ADV_FORMAT_NAME("iPrism RT")

  TiPrismRTFormat();

  static bool Recognise(std::string_view /*head*/) { return false; }

  // The duration field's seconds in milliseconds.
  uint32_t GetDuration() override;

 protected:
  ~TiPrismRTFormat() override = default;
};

class TiPrismMonitor42Format : public TiPrismMonitorFormat {
  ADV_CLASS(TiPrismMonitor42Format, TiPrismMonitorFormat)
  ADV_FORMAT_NAME("iPrism Monitor Log 4.2")

  TiPrismMonitor42Format();

  static bool Recognise(std::string_view /*head*/) { return false; }

 protected:
  ~TiPrismMonitor42Format() override = default;
};

class TiPrismSyslog4Format : public TIndexFormat {
  ADV_CLASS(TiPrismSyslog4Format, TIndexFormat)
  ADV_FORMAT_NAME("iPrism using Syslog v4")

  TiPrismSyslog4Format();

  // The head holds "iprism: ".
  static bool Recognise(std::string_view head);

  bool ParseLine(std::string_view line, THit& hit) override;
  // The record after the first "iprism: " (the whole line without one), at
  // tabs, empty fields kept.
  void Split(std::string_view line) override;
  // Unix seconds, plus the loader's offset.
  TDateTime GetDateTime() override;

 protected:
  ~TiPrismSyslog4Format() override = default;
};

class TiPrismSyslogFormat : public TFieldFormat {
  ADV_CLASS(TiPrismSyslogFormat, TFieldFormat)
  ADV_FORMAT_NAME("iPrism using Syslog")

  // The head holds "]: ".
  static bool Recognise(std::string_view head);

  // 10 positions (columns) or 13 (name=value) give a hit; "last message
  // repeated" and other lines give none.
  bool ParseLine(std::string_view line, THit& hit) override;
  void Split(std::string_view line) override;
  std::string_view DateText() override { return positions_[0]; }

  // Position `index` (0..12); the empty-value marker when not filled.
  std::string_view Position(int index) const {
    return index >= 0 && index < kPositions ? positions_[index] : std::string_view();
  }
  int PositionCount() const { return position_count_; }

 protected:
  ~TiPrismSyslogFormat() override = default;

 private:
  static constexpr int kPositions = 13;

  void SplitNamedValues(std::string_view line);
  void SplitColumns(std::string_view line);
  void FillFromColumns(THit& hit);
  void FillFromNamedValues(THit& hit);

  std::array<std::string_view, kPositions> positions_{};
  int position_count_ = 0;
  std::array<std::string_view, kMaxFields> head_parts_{};
  std::array<std::string_view, kMaxFields> message_parts_{};
  TSyslogHeadDate head_date_{TSyslogHeadDate::TRule::kIPrism};
};
