#pragma once

// The WebWasher scanner's logs.
//
// "WebWasher AntiVirus SMTP" (mail), blank-separated, values in double
// quotes allowed, a bracketed date with its zone kept in one column:
//   [05/Jan/2026:10:00:01 +0100] 10.0.0.5 ann@example.com bob@example.org,cy@example.org 2508 5300
//   - - <id-1>
// fields: date, client, sender, recipients (comma-separated), status code
// ("2508" delivered), size, then a message key in column 8. A log whose
// header line (beginning "time_stamp" or "#") names a policy column before
// the sender has the sender, recipients, status and size one column later
// and its key in column 9. The first line with a given key gives the hits;
// a later one with the same key (any case) is the same message logged again
// and gives none. A line with several recipients gives one hit per
// recipient, all alike but for the recipient.
//
// "WebWasher Squid Additional": Squid's common-log output behind a
// "src_ip" column line.
//
// "WebWasher Proxy", tab-separated: date, time, action ("Block" blocks),
// client (also the user), category, (unused), size, (unused), method, URL.
//
// "WebWasher Content Reporter", comma-separated export under a ruler and a
// column line ("Date Time,URL,URL Category,Client IP,User Name" in any
// order) which maps the columns.

#include <string>
#include <string_view>

#include "loader/FormatClasses.h"
#include "loader/IndexFormats.h"
#include "loader/formats/SquidFormats.h"
#include "loader/formats/WebWasherSeenKeys.h"

class THit;

class TWebWasherFormat : public TIndexFormat {
  ADV_CLASS(TWebWasherFormat, TIndexFormat)
  ADV_FORMAT_NAME("WebWasher AntiVirus SMTP")

  // Date 0, Time 0, User IP 1, User 2, Site 3, Status 4, DestinationSize 5;
  // key column 8.
  TWebWasherFormat();

  // The recipients of a line are given while any remain, also after the
  // log's last line.
  bool More() override;
  // A recipient still pending of the last line gives its hit without
  // reading a line, counting 0 bytes.
  bool ReadHitCounted(THit& hit, int64_t& bytes) override;
  // The header lines at the top, so that a policy column is known however
  // far into the log an import resumes.
  bool IsHeaderLine(std::string_view line, int32_t line_number) override;
  // A header line sets the columns and gives no hit; a data line gives the
  // hit of its first recipient unless its key was seen before.
  bool ParseLine(std::string_view line, THit& hit) override;
  // A new start of the input: no key is known, no recipient pending.
  void Reset() override;
  // Quoted fields at blanks; in a line beginning "[" the first blank (before
  // the zone) does not separate.
  void Split(std::string_view line) override;
  // The size goes out, or in with the loader's "Size" setting.
  bool GetSizes(THit& hit) override;
  // The bracketed date: "dd/mmm/yyyy" before the first ":", the time after
  // it up to the zone.
  TDateTime GetDateTime() override;
  std::string_view DateText() override { return GetField(TIndexAttribute::Date); }
  // Successful for status "2508", else Failed.
  int GetStatus() override;
  int GetProtocol() override;
  // The first of the recipients; the others wait for their own hits.
  std::string_view GetSite() override;

  bool SizesSwapped() const { return sizes_swapped_; }
  void SetSizesSwapped(bool swapped) { sizes_swapped_ = swapped; }
  int32_t KeyColumn() const { return key_column_; }
  TWebWasherSeenKeys& SeenKeys() { return seen_; }

 protected:
  ~TWebWasherFormat() override = default;

 private:
  static constexpr int32_t kKeyColumn = 8;
  static constexpr int32_t kPolicyKeyColumn = 9;

  static bool IsHeaderText(std::string_view line);
  void ReadHeader(std::string_view line);
  // The next pending recipient into a copy of the line's hit.
  void GivePending(THit& hit);

  bool sizes_swapped_ = false;
  int32_t key_column_ = kKeyColumn;
  TWebWasherSeenKeys seen_;
  // The recipients after the first, given from the last back; texts keep
  // their room from line to line.
  std::vector<std::string> pending_;
  std::size_t pending_count_ = 0;
  TRef<THit> line_hit_;
};

class TWebWasherAdditionalFormat : public TSquidAdditionalFormat {
  ADV_CLASS(TWebWasherAdditionalFormat, TSquidAdditionalFormat)
  ADV_FORMAT_NAME("WebWasher Squid Additional")

  // The head begins with "src_ip" (any case).
  static bool Recognise(std::string_view head);

  // The "src_ip" column line at the top.
  bool IsHeaderLine(std::string_view line, int32_t line_number) override;

 protected:
  ~TWebWasherAdditionalFormat() override = default;
};

class TWebWasherProxy : public TIndexFormat {
  ADV_CLASS(TWebWasherProxy, TIndexFormat)
  ADV_FORMAT_NAME("WebWasher Proxy")

  // Tabs, empty fields kept; Date 0, Time 1, Status 2, User IP 3, User 3,
  // Profile 4, SourceSize 6, HTTPMethod 8, Resource 9.
  TWebWasherProxy();

  // The head begins with a digit and holds a tab.
  static bool Recognise(std::string_view head);

  // Blocked for "Block" (any case), else Successful.
  int GetStatus() override;

 protected:
  ~TWebWasherProxy() override = default;
};

class TWebWasherContentReporter : public TIndexFormat {
  ADV_CLASS(TWebWasherContentReporter, TIndexFormat)
  ADV_FORMAT_NAME("WebWasher Content Reporter")

  // Commas; Date 0, Resource 2, Profile 3, User IP 4, User 5.
  TWebWasherContentReporter();

  // A ruler ("-") before the "Date Time," column line, or a data line: a
  // digit first and a comma.
  static bool Recognise(std::string_view head);

  // The ruler and the column line at the top, so that the columns are
  // known wherever an import resumes.
  bool IsHeaderLine(std::string_view line, int32_t line_number) override;
  // Quoted fields at commas; a "Date Time" column line maps the columns by
  // their names.
  void Split(std::string_view line) override;
  // A line whose first field begins with a digit: rulers and column lines
  // give no hit and no issue.
  bool IsValid() override;
  // "date time" in the Date column.
  TDateTime GetDateTime() override;
  int GetProtocol() override;

 protected:
  ~TWebWasherContentReporter() override = default;

 private:
  void MapColumnLine();
};
