#pragma once

// The Novell logs.
//
// BorderManager's common layout:
//   client ident user [date zone] "method url protocol" status size
// where the date may carry a weekday ("Mon, 15 Jun 2026 12:00:01 GMT") and
// a request may lack its method word ("/path" or "http://host/path" right
// after the opening quote). The written time is read against the loader's
// zone; the written zone is dropped.

#include <string>
#include <string_view>

#include "loader/CommonFormats.h"
#include "loader/FieldFormats.h"
#include "loader/FormatClasses.h"
#include "loader/IndexFormats.h"

class TNovellBordermanagerStandardFormat : public TFieldFormat {
  ADV_CLASS(TNovellBordermanagerStandardFormat, TFieldFormat)
  ADV_FORMAT_NAME("BorderManager Standard")

  // Any head: this layout is the loader's catch-all.
  static bool Recognise(std::string_view /*head*/) { return true; }

  // A carriage return alone does not end a line (a URL may hold one).
  void Open() override;
  // Fields: 0 client, 1 user, 2 date, 3 URL, 4 method with its opening
  // quote, 5 status, 6 size. A line of fewer than 4 or more than 7 tokens
  // fails with "Found only %d fields, was expected at least %d."; a method
  // field holding "(bad" (the proxy's note on a request it could not read)
  // gives no hit. A missing user or site is the format's unspecified text
  // (GetUnspecified: an heir may name its own).
  bool ParseLine(std::string_view line, THit& hit) override;
  // The common-log tokenizer, quotes never escaped. A token ended by its
  // stop character counts; the size counts also at the line's end.
  void Split(std::string_view line) override;
  // The count of the last split is from 4 to 7.
  bool IsValid() override;
  // Field 2 from after its weekday (", "), blanks trimmed.
  std::string_view DateText() override;

 protected:
  ~TNovellBordermanagerStandardFormat() override = default;

 private:
  static constexpr int kStandardFields = 7;
  int counted_ = 0;  // the tokens the last split counted
  std::string unspecified_;
};

// GroupWise message records, fields separated by "," (empty ones kept):
//   direction,date,time,...,8 sender,...,10 subject,...,15 recipient,...,18 size
// The direction is "O" (outgoing) or "I" (incoming, the parties swapped).
// The written time is read back by the loader's offset (subtracted).
class TGroupwiseFormat : public TFieldFormat {
  ADV_CLASS(TGroupwiseFormat, TFieldFormat)
  ADV_FORMAT_NAME("Groupwise")

  TGroupwiseFormat();

  // A head whose first character is "I" or "O".
  static bool Recognise(std::string_view head);

  // A record of 19 fields or more gives a Mail hit; an unknown direction
  // gives one too, with the warning "Direction specifier not valid: %s"
  // and both parties unspecified.
  bool ParseLine(std::string_view line, THit& hit) override;
  // Field 1.
  std::string_view DateText() override;

 protected:
  ~TGroupwiseFormat() override = default;

 private:
  std::string unspecified_;
};

// BorderManager's connection log, fields separated by blanks:
//   Mon dd hh:mm:ss f3 f4 f5 src-ip:port,dst-ip:port f7 f8 f9 Finished
// Only "Finished" records give hits. The date has no year: it is the year
// of the input's modified time (else the clock's), a date more than a day
// after that belonging to the year before.
class TNovellBordermanagerConnectionLogFormat : public TFieldFormat {
  ADV_CLASS(TNovellBordermanagerConnectionLogFormat, TFieldFormat)
  ADV_FORMAT_NAME("Connection Log")

  TNovellBordermanagerConnectionLogFormat();

  // A head whose fourth character is a blank ("Jun 15 ...").
  static bool Recognise(std::string_view head);

  // At most 11 fields, field 5 not "logfile", field 10 "Finished".
  bool IsValid() override;
  // Field 6: source and destination address:port joined by ","; the
  // destination port gives the protocol. False without both ports.
  bool GetAddresses(THit& hit) override;
  // Month (field 0), day (1) and time (2) in the year placed as above, with
  // the loader's offset. An unreadable month or day is an unreadable date.
  TDateTime GetDateTime() override;
  std::string_view DateText() override;

 protected:
  ~TNovellBordermanagerConnectionLogFormat() override = default;

 private:
  std::string date_text_;
};

// Volera's second layout, fields separated by blanks:
//   [date] f1 client action profile f5 f6 url (site)
// The action is ALLOW, MONITOR, BLOCK or another word (Failed).
class TVolera2Format : public TIndexFormat {
  ADV_CLASS(TVolera2Format, TIndexFormat)
  ADV_FORMAT_NAME("Volera format 2")

  TVolera2Format();

  // A head beginning with "[".
  static bool Recognise(std::string_view head) { return head.starts_with('['); }

  // Exactly 9 fields; other lines give no hit and no warning.
  bool IsValid() override;
  // For web kinds the URL gives the address, the bracketed site (field 8)
  // the destination's name; other kinds the framework's site details.
  bool GetSiteDetails(THit& hit) override;
  // The Date field after its "[" (a closing "]" too), with the offset.
  TDateTime GetDateTime() override;
  std::string_view DateText() override;
  // ALLOW and MONITOR Successful, BLOCK Blocked, any other Failed.
  int GetStatus() override;

 protected:
  ~TVolera2Format() override = default;
};

// ZENworks rogue-process reports, fields separated by "," and quoted:
//   f0,status code,date time,user,f4,client,agent,...,11 site
// A line of exactly 17 fields is the report's header. The loader takes
// this format only when it is named as the default (BorderManager's common
// layout accepts every head first).
class TNovellRogueProcessFormat : public TIndexFormat {
  ADV_CLASS(TNovellRogueProcessFormat, TIndexFormat)
  ADV_FORMAT_NAME("ZENworks Rogue Process")

  TNovellRogueProcessFormat();

  static bool Recognise(std::string_view /*head*/) { return true; }

  bool IsHeaderLine(std::string_view line, int32_t line_number) override;
  // Quoted fields at the separator, empty fields kept.
  void Split(std::string_view line) override;
  // Field 2 with the offset.
  TDateTime GetDateTime() override;
  std::string_view DateText() override;

 protected:
  ~TNovellRogueProcessFormat() override = default;
};

// The three Novell logs headed by "#Fields:" lines read a header line they
// do not know ("#Remark:", "#Start-Date:", ...) as nothing, without a
// warning; a refused "#Software:" or "#Version:" still warns.

// BorderManager's extended layout, blank-separated; without a header:
//   cached [date] f2 client method url ...
// A field opened by "[" runs to "]" (the first such field only); a quoted
// field runs to the next quote; inside braces or angle brackets a quote is
// text. A protocol word ("HTTP/1.1") at index 5 is dropped.
class TNovellBordermanagerExtendedFormat : public TCommonFormat {
  ADV_CLASS(TNovellBordermanagerExtendedFormat, TCommonFormat)
  ADV_FORMAT_NAME("BorderManager Extended")

  TNovellBordermanagerExtendedFormat();

  // A head beginning with "#Version" (any case), "0 " or "1 ".
  static bool Recognise(std::string_view head);

  // A carriage return alone does not end a line.
  void Open() override;
  void Split(std::string_view line) override;
  // The Date field with the offset.
  TDateTime GetDateTime() override;
  bool ParseHeader(std::string_view line) override;
  void GetHeaderNames(THeaderNames& names) override;

 protected:
  ~TNovellBordermanagerExtendedFormat() override = default;
};

// Volera's W3C-style log: columns separated by tabs or blanks, quoted
// texts kept whole, empty columns dropped. A request whose URL is not
// "http://" is a tunnel ("host:port"): only port 443 gives a hit.
class TVoleraFormat : public TCommonFormat {
  ADV_CLASS(TVoleraFormat, TCommonFormat)
  ADV_FORMAT_NAME("Volera")

  TVoleraFormat();

  void Split(std::string_view line) override;
  bool GetSiteDetails(THit& hit) override;
  // Cached when the cached column is "1".
  int GetStatus() override;
  // A user of "-" is the client's address text.
  std::string_view GetUser() override;
  // Seconds with a fraction, as milliseconds.
  uint32_t GetDuration() override;
  bool ParseHeader(std::string_view line) override;
  void GetHeaderNames(THeaderNames& names) override;
  // "cs-authname" before "cs-username" for the user, "cs-uri-stem" before
  // "cs-uri" for the resource; the separator is a tab again.
  void MapFields(const THeaderNames& names) override;

 protected:
  ~TVoleraFormat() override = default;
};

// iChain's W3C-style log, tab-separated; the client column may carry its
// port ("10.0.0.5:1025"). Only iChain's "#Software:" line is accepted.
class TNovelliChainFormat : public TCommonFormat {
  ADV_CLASS(TNovelliChainFormat, TCommonFormat)
  ADV_FORMAT_NAME("Novell iChain Proxy Server")

  TNovelliChainFormat();

  // A head containing "iChain".
  static bool Recognise(std::string_view head);

  bool GetSiteDetails(THit& hit) override;
  // The Site column's kind; Unknown is Web.
  int GetProtocol() override;
  uint32_t GetUserIP() override;
  // The port the client column carries; 0 when it carries none.
  int GetUserPort() override;
  // Seconds with a fraction, as milliseconds.
  uint32_t GetDuration() override;
  // "#Fields:" names are separated by blanks.
  bool ParseHeader(std::string_view line) override;
  void GetHeaderNames(THeaderNames& names) override;
  bool CheckSoftware(std::string_view line) override;

 protected:
  ~TNovelliChainFormat() override = default;

 private:
  std::string user_port_;
};
