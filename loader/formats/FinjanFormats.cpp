/*
 * Reads two log layouts of one product family. The first is a tab-separated W3C log, for which the
 * code supplies the date reading, column names and software check. The second is a comma-separated
 * log that gives no hits until its column line has been found. That line sets the column map and
 * the expected field count, which Split uses to put back together a URL that holds commas; the
 * joined URL then passes to GetSiteDetails through a member.
 */
#include "loader/formats/FinjanFormats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>

#include "foundation/support/AdvStrings.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"
#include "model/loaders/DateTimeSupport.h"

// --- Finjan Vital Security W3C ------------------------------------------------------

bool TFinjanFormat::Recognise(std::string_view head) { return BeginsWithText(head, "#Software"); }

TFinjanFormat::TFinjanFormat() {
  SetSeparator("\t");
  SetEmptyValue("-");
}

TDateTime TFinjanFormat::GetDate() {
  const std::string_view text = GetField(TIndexAttribute::Date);
  if (!IsPresent(text)) return inherited::GetDate();
  TDateTime date = 0;
  // A date that is present but unreadable raises; only an absent one is left to the base class.
  if (!TryStrToDateTimeAs(text, "yyyy-mm-dd", date)) Fail("Invalid date: " + std::string(text));
  return date;
}

void TFinjanFormat::GetHeaderNames(THeaderNames& names) {
  names = {"date",
           "time",
           "cs-username",
           "c-ip",
           "c-port",
           "r-host",
           "r-ip",
           "r-port",
           "cs-uri",
           "",
           "sc-bytes",
           "cs-bytes",
           "time-taken",
           "sc-status",
           "s-object-source",
           "cs-protocol",
           "s-operation",
           "",
           "c-agent",
           "",
           "sc-status",
           "cs-method"};
}

bool TFinjanFormat::CheckSoftware(std::string_view line) {
  return StringContains(line, "Finjan Vital Security");
}

// --- Finjan Vital Security NG-5100 --------------------------------------------------

TFinjanNG5100Format::TFinjanNG5100Format() {
  SetSeparator(",");
  SetKeepEmpty(true);
}

void TFinjanNG5100Format::Open() {
  // The columns come from the log's own column line, found again from the
  // top (IsHeaderLine) wherever this import resumes.
  header_seen_ = false;
  // The map and count are cleared before the base class opens, so no header reading done there can
  // start from an earlier log's columns.
  header_columns_ = 0;
  ClearIndices();
  inherited::Open();
}

bool TFinjanNG5100Format::ReadColumnLine(std::string_view line) {
  if (!StringContains(line, "tran_")) return false;
  static const TCharSet kFinjanHeaderTrim(" #");
  using A = TIndexAttribute;
  static constexpr struct {
    std::string_view name;
    TIndexAttribute attribute;
  } kFinjanColumns[] = {
      {"url", A::Site},       {"client_ip", A::UserIP},  {"domain_user_name", A::User},
      {"tran_time", A::Date}, {"protocol", A::Protocol}, {"comp_size", A::SourceSize}};
  SetFieldCount(SplitFields(TrimChars(line, kFinjanHeaderTrim), ',', GetFields(), true));
  ClearIndices();
  for (int field = 0; field < FieldCount(); ++field) {
    for (const auto& column : kFinjanColumns) {
      if (EqualsText(Field(field), column.name)) SetIndex(column.attribute, field);
    }
  }
  // Counts unmapped columns too, since Split compares it with the full number of fields on a line.
  header_columns_ = FieldCount();
  header_seen_ = true;
  ComputeHighestIndex();
  return true;
}

bool TFinjanNG5100Format::IsHeaderLine(std::string_view line, int32_t /*line_number*/) {
  if (header_seen_) return false;
  // The result is ignored on purpose: lines above the column line are header as well. Once the
  // column line is found, the test above ends the header.
  ReadColumnLine(line);
  return true;
}

bool TFinjanNG5100Format::ParseLine(std::string_view line, THit& hit) {
  if (!header_seen_) {
    ReadColumnLine(line);
    return false;
  }
  return inherited::ParseLine(line, hit);
}

void TFinjanNG5100Format::Split(std::string_view line) {
  SetFieldCount(SplitQuotedFields(line, ',', GetFields(), true));
  const int site = GetIndex(TIndexAttribute::Site);
  joined_url_.assign(Field(site));
  // Fields beyond the header's count are taken as pieces of a URL cut at its own commas. With six
  // columns, the URL at 1 and eight fields, the surplus is 2: fields 1 to 3 are joined, fields 4
  // to 7 move to 2 to 5, and the count returns to six.
  const int surplus = FieldCount() - header_columns_;
  if (site < 0 || surplus <= 0 || site >= FieldCount()) return;
  for (int field = site + 1; field <= site + surplus; ++field) {
    joined_url_.append(",").append(Field(field));
  }
  std::span<std::string_view> fields = GetFields();
  for (int field = site + 1; field + surplus < FieldCount(); ++field) {
    fields[field] = fields[field + surplus];
  }
  SetFieldCount(FieldCount() - surplus);
}

bool TFinjanNG5100Format::GetSiteDetails(THit& hit) {
  if (joined_url_.empty()) {
    GetUnspecified(unspecified_);
    hit.SetDestination(unspecified_);
  } else {
    hit.ApplyURL(joined_url_);
  }
  // Set after ApplyURL, so the hit ends with no address or port whatever the URL held.
  hit.SetDestinationAddress(0);
  hit.SetDestinationPort(0);
  return true;
}

TDateTime TFinjanNG5100Format::GetDateTime() {
  const std::string_view stamp = GetField(TIndexAttribute::Date);
  // A slash marks a numeric date, read in the loader's configured order; other stamps must have
  // the fixed layout.
  if (ContainsChar(stamp, '/')) {
    const std::size_t blank = stamp.find(' ');
    if (blank == std::string_view::npos) return ParseDate(stamp);
    return std::trunc(ParseDate(stamp.substr(0, blank))) + ParseTime(stamp.substr(blank + 1));
  }
  return FixedLayoutDateTime(stamp);
}

TDateTime TFinjanNG5100Format::FixedLayoutDateTime(std::string_view stamp) {
  // "Www dd Mmm yyyy hh:nn:ss": weekday, the date as day, month name and
  // year, then the time.
  const std::string_view date = stamp.substr(std::min<std::size_t>(4, stamp.size()), 11);
  // In "Mon 05 Jan 2026 10:00:01" the date starts at 4 and the time at 16. Capping the start at
  // the stamp's length gives empty text for a short stamp, where substr would otherwise throw.
  const std::string_view time = stamp.substr(std::min<std::size_t>(16, stamp.size()), 11);
  const std::string_view day = FieldAfterSeparators(date, ' ', 0);
  const std::string_view month = FieldAfterSeparators(date, ' ', 1);
  const std::string_view year = FieldAfterSeparators(date, ' ', 2);
  char number[4];
  // The remainder keeps the number to two digits, which fit the buffer. "05 Jan 2026" becomes
  // "05-01-2026", matching the pattern below.
  std::snprintf(number, sizeof number, "%.2d", MonthAbbrevToNumber(month) % 100);
  date_text_.assign(day).append("-").append(number).append("-").append(year);
  TDateTime date_value = 0;
  if (!TryStrToDateTimeAs(date_text_, "dd-mm-yyyy", date_value)) {
    Fail("Invalid date: " + date_text_);
  }
  TDateTime time_value = 0;
  if (!TryStrToTimeOfDay(time, time_value)) Fail("Invalid time: " + std::string(time));
  return date_value + time_value;
}
