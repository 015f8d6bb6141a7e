#pragma once

// The four logs of the FTGate proxy and mail product:
//
// "FTGate Mailserver 5.0", the mail server's comma-separated log whose first
// line names its columns; a line whose first field begins with a letter is
// such a header and maps the columns from there on:
//   Date,Time,Id,Host,Sender,Recipient,Size
//   2026-01-05,10:00:01,1,mx,ann@x.com,bob@y.org,2048
//
// "FTGate Webserver", the web server's W3C-style log ("#Fields:" lines).
//
// "FTGate", the proxy and mail event log: date, time, (unused), event code,
// description, request, comma-separated:
//   2026-01-05, 10:00:01, 1, 10206, Request from 10.0.0.1 to 10.0.0.9:8080, GET /index.html HTTP/1.0
//   2026-01-05, 10:00:02, 1, 0B08, Mail from <ann@x.com> to <bob@y.org> size 1234 in 2.5s, -
// 10206 is a web request, 0B08 a mail message; other codes give no hit.
//
// "FTGate Mail Gateway Ver. 2.2", the mail gateway's delivery lines:
//   2026-01-05 10:00:01: [42] Delivering from <ann@x.com> to <bob@y.org>
//
// The event and gateway logs take the loader's time offset off their times.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "loader/CommonFormats.h"
#include "loader/FieldFormats.h"
#include "loader/FormatClasses.h"
#include "loader/IndexFormats.h"

class TFTGateMailserver5 : public TIndexFormat {
  ADV_CLASS(TFTGateMailserver5, TIndexFormat)
  ADV_FORMAT_NAME("FTGate Mailserver 5.0")

  // Date 0, Time 1, sender 4, recipient 5, size 6 until a header says.
  TFTGateMailserver5();

  // The head begins with "Date,Time" (case-sensitive).
  static bool Recognise(std::string_view head) { return head.starts_with("Date,Time"); }

  // A line whose first field begins with a letter is a header: the columns
  // named "Date", "Time", "Sender", "Recipient" and "Size" (any case) are
  // mapped, every other attribute unmapped; it gives no hit. Any other
  // line: the index format's check.
  bool IsValid() override;
  // A header at the top is applied and passed over, so that an import going
  // on in a later run maps the columns as the header says.
  bool IsHeaderLine(std::string_view line, int32_t line_number) override;
  // The line's hit; a header line met further down is also kept with the
  // input (as its resume fields), so that an import going on after it maps
  // the columns as it says, in this run or a later one.
  bool ParseLine(std::string_view line, THit& hit) override;
  int GetProtocol() override;

  // The columns before any header (constructor), then the header at the
  // top; reading that goes on further down takes the header the input kept.
  void SkipHeader() override;
  // The input restarts: so do the columns, with the header at the top.
  void Reset() override;

  // The header kept with the input for the current columns: each column
  // mapped named at its place (Date, Time, Sender, Recipient, Size), every
  // other one "x" up to the last mapped, so that it reads back into the
  // same columns whatever the log's header held and stays short (at most
  // kMaxFields columns).
  std::string KeptHeader() const;

 protected:
  ~TFTGateMailserver5() override = default;

 private:
  // Date 0, Time 1, sender 4, recipient 5, size 6.
  void SetInitialColumns();

  // The columns the header at the top gives, kept from the end of
  // SkipHeader on.
  TIndexTable top_columns_{};
  bool top_columns_kept_ = false;
  // IsValid has just read a header line.
  bool header_read_ = false;
};

class TFTGateWebserverFormat : public TCommonFormat {
  ADV_CLASS(TFTGateWebserverFormat, TCommonFormat)
  ADV_FORMAT_NAME("FTGate Webserver")

  TFTGateWebserverFormat();

  // The common format's hit; then, by the split line's fixed places, field
  // 5 as the bytes out of a POST or PUT (field 2) or the bytes in of a GET,
  // and field 6 as the agent.
  bool ParseLine(std::string_view line, THit& hit) override;
  int GetProtocol() override;
  void GetHeaderNames(THeaderNames& names) override;

 protected:
  ~TFTGateWebserverFormat() override = default;
};

class TFTGateFormat : public TFieldFormat {
  ADV_CLASS(TFTGateFormat, TFieldFormat)
  ADV_FORMAT_NAME("FTGate")

  TFTGateFormat();

  // The head holds ", " more than three times.
  static bool Recognise(std::string_view head);

  // A hit for a web request (10206) or a mail message (0B08); raises for a
  // date, time or mail duration that does not read.
  bool ParseLine(std::string_view line, THit& hit) override;

 protected:
  ~TFTGateFormat() override = default;

 private:
  // At most 11 blank-separated words of the description.
  static constexpr int kMaxWords = 11;

  void SplitWords(std::string_view text);
  // The position of the last word equal to `word` (any case), -1 when none.
  int LastWord(std::string_view word) const;
  std::string_view WordAfter(int position) const {
    return position >= 0 && position + 1 < word_count_ ? words_[position + 1]
                                                        : std::string_view();
  }
  void ReadWebRequest(THit& hit);
  void ReadMailMessage(THit& hit);

  std::array<std::string_view, kMaxWords> words_{};
  int word_count_ = 0;
  std::string unspecified_;
};

class TFTGateMailFormat : public TFieldFormat {
  ADV_CLASS(TFTGateMailFormat, TFieldFormat)
  ADV_FORMAT_NAME("FTGate Mail Gateway Ver. 2.2")

  TFTGateMailFormat();

  // The head holds ", " fewer than four times.
  static bool Recognise(std::string_view head) { return !TFTGateFormat::Recognise(head); }

  // A hit for a "Delivering from" line; raises for a date or time that
  // does not read.
  bool ParseLine(std::string_view line, THit& hit) override;

 protected:
  ~TFTGateMailFormat() override = default;
};
