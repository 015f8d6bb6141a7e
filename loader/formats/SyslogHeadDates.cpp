/*
 * Picks a date and a time out of the loose parts of a log line's head. Begin resets the results
 * and refreshes a per-byte table of character kinds, which Visit uses to reject a part or to take
 * it as time, date or a single date piece. Pieces gather in one string across the visits, and
 * Complete turns them into a date only when no part supplied one. Begin therefore has to come
 * before the visits, and Complete after them.
 */
#include "loader/formats/SyslogHeadDates.h"

#include <algorithm>
#include <charconv>

#include "foundation/support/AdvNetworks.h"
#include "foundation/support/AdvStrings.h"
#include "loader/DateParsers.h"
#include "loader/LoaderSupport.h"
#include "foundation/support/Locales.h"
#include "loader/SyslogDates.h"
#include "loader/formats/WordTests.h"
#include "model/loaders/DateTimeSupport.h"

namespace {

bool HeadCharIsDigit(char c) { return c >= '0' && c <= '9'; }
bool HeadCharIsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool HeadCharIsLower(char c) { return c >= 'a' && c <= 'z'; }

bool HeadTextIsDayName(std::string_view text) {
  for (const std::string_view day : {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}) {
    if (AsciiEqualsIgnoreCase(text, day)) return true;
  }
  return false;
}

bool HeadTextIsMonthName(std::string_view text) {
  return text.size() == 3 && MonthAbbrevToNumber(text) != 0;
}

// Digits only, not all zeros.
bool HeadTextIsPositiveInteger(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), HeadCharIsDigit) &&
         text.find_first_not_of('0') != std::string_view::npos;
}

// A multi-word part whose last word does not begin with a digit (a host, a
// zone name, "+0100") loses that word and the non-digits before it.
std::string_view HeadCutTrailingWord(std::string_view part) {
  const std::size_t blank = part.rfind(' ');
  if (blank == std::string_view::npos || blank + 1 >= part.size()) return part;
  if (HeadCharIsDigit(part[blank + 1])) return part;
  // Backs up to the last digit before the cut word: "10:11:12 +0100" becomes "10:11:12". With no
  // digit there the result is empty, and Visit drops the part.
  std::size_t end = blank;
  while (end > 0 && !HeadCharIsDigit(part[end - 1])) --end;
  return part.substr(0, end);
}

std::string_view HeadTrim(std::string_view text) {
  static constexpr TCharSet kBlankOrColon(" :");
  return TrimChars(text, kBlankOrColon);
}

}  // namespace

void TSyslogHeadDate::Begin(std::string_view absent) {
  date_ = absent;
  time_ = absent;
  pieces_.clear();
  // The character classes follow the locale's separators; they are made
  // again only when those change.
  const TLocale& locale = Locale();
  if (classes_ready_ && locale.date_separator == date_separator_ &&
      locale.time_separator == time_separator_) {
    return;
  }
  date_separator_ = locale.date_separator;
  time_separator_ = locale.time_separator;
  const TCharSet time_separators = TimeSeparators();
  const TCharSet date_separators = DateSeparators();
  for (int c = 0; c < 256; ++c) {
    const char ch = static_cast<char>(c);
    uint8_t kinds = 0;
    if (HeadCharIsDigit(ch)) kinds |= kDigit;
    if (HeadCharIsUpper(ch)) kinds |= kUpper;
    if (HeadCharIsLower(ch)) kinds |= kLower;
    if (time_separators.Contains(ch)) kinds |= kTimeSeparator;
    if (date_separators.Contains(ch)) kinds |= kDateSeparator;
    if (ch == '=' || ch == '[') kinds |= ch == '=' ? kEquals : kBracket;
    if (!HeadCharIsDigit(ch) && ch != '.') kinds |= kNotAddress;
    classes_[static_cast<std::size_t>(c)] = kinds;
  }
  classes_ready_ = true;
}

uint8_t TSyslogHeadDate::KindsOf(std::string_view text) const {
  uint8_t kinds = 0;
  // The cast matters where char is signed: a byte above 127 would otherwise give a negative index.
  for (const char c : text) kinds |= classes_[static_cast<unsigned char>(c)];
  return kinds;
}

// Judges the part before any trailing word is cut. The kinds spare most of the work: only digits
// and dots reach the address test, and a part without letters cannot be a day name or a facility.
bool TSyslogHeadDate::Skipped(std::string_view part, uint8_t kinds) const {
  const bool letters = (kinds & (kUpper | kLower)) != 0;
  if (rule_ == TRule::kPixAnalysis) {
    if ((kinds & kEquals) || (letters && (kinds & kTimeSeparator))) return true;
  } else if (kinds & (kEquals | kBracket)) {
    return true;
  }
  if (!(kinds & kNotAddress) && IsIPAddress(part)) return true;
  if (!letters) return false;
  if (HeadTextIsDayName(part) || WordBeginsNoCase(part, "local")) return true;
  return rule_ == TRule::kPixAnalysis && WordBeginsNoCase(part, "news");
}

void TSyslogHeadDate::Visit(std::string_view part, bool has_date, bool has_time) {
  // This has to precede the skip test, which under this rule rejects letters beside a time
  // separator: "2006-01-12 10:11:12 UTC" passes only once its zone is gone.
  if (rule_ == TRule::kPixAnalysis && ContainsChar(part, ' ')) {
    // The zone word goes, the blank before it stays.
    std::size_t zone = part.find(" UTC");
    if (zone == std::string_view::npos) zone = part.find(" GMT");
    if (zone != std::string_view::npos) part = part.substr(0, zone + 1);
  }
  if (Skipped(part, KindsOf(part))) return;
  part = HeadTrim(HeadCutTrailingWord(part));
  if (part.empty()) return;
  const std::size_t blank = part.rfind(' ');
  if (blank != std::string_view::npos) {
    if (!has_date) {
      date_ = part.substr(0, blank);
      time_ = part.substr(blank + 1);
    }
    return;
  }
  const uint8_t kinds = KindsOf(part);
  const bool month = part.size() == 3 && MonthAbbrevToNumber(part) != 0;
  const bool number = (kinds & ~kDigit) == 0 && part.find_first_not_of('0') != std::string_view::npos;
  const uint8_t wrong_case = rule_ == TRule::kPixAnalysis ? kUpper : kLower;
  // Time is tested before date, so a digit-bearing word with separators of both kinds counts as
  // the time.
  if ((kinds & kDigit) && (kinds & kTimeSeparator)) {
    if (!has_time) time_ = part;
  } else if (!month && !number && (kinds & kDigit) && (kinds & kDateSeparator) &&
             !(kinds & wrong_case)) {
    if (!has_date) date_ = part;
  } else if (month || number) {
    // Each piece goes in front, so visiting "2006", "Jan", "12" from last to first builds
    // "2006/Jan/12/", while first to last turns "Jan", "12" into "12/Jan/". A fourth piece is
    // ignored.
    if (std::count(pieces_.begin(), pieces_.end(), '/') <= 2) {
      pieces_.insert(0, 1, '/');
      pieces_.insert(0, part);
    }
  }
}

void TSyslogHeadDate::MonthAndDay(std::string_view pieces, const TDateParser& parser, int& month,
                                  int& day) {
  month = day = 0;
  const std::size_t slash = pieces.find('/');
  if (slash == std::string_view::npos) return;
  const std::string_view first = pieces.substr(0, slash);
  const std::string_view second = CutAtChar(pieces.substr(slash + 1), '/');
  // Reads at most four characters, which keeps the sum within an int; text that is no positive
  // integer gives 0 whatever was summed.
  const auto number = [](std::string_view text) {
    int value = 0;
    for (const char c : text.substr(0, 4)) value = value * 10 + (c - '0');
    return HeadTextIsPositiveInteger(text) ? value : 0;
  };
  // A month name settles the order wherever it stands: "12/Jan/" gives month 1 and day 12. The
  // parser's order decides only between two numbers.
  if (HeadTextIsMonthName(first)) {
    month = MonthAbbrevToNumber(first);
    day = number(second);
  } else if (HeadTextIsMonthName(second)) {
    month = MonthAbbrevToNumber(second);
    day = number(first);
  } else if (parser.MonthIndex() < parser.DayIndex()) {
    month = number(first);
    day = number(second);
  } else {
    month = number(second);
    day = number(first);
  }
}

// Three pieces already hold a year and lose just the last "/"; fewer get the year appended, so
// "Jan/12/" becomes "Jan/12/2006". With no pieces the date is the bare year.
void TSyslogHeadDate::Complete(const TDateParser& parser, const TStreamInput* input) {
  if (std::count(pieces_.begin(), pieces_.end(), '/') > 2) {
    pieces_.pop_back();
  } else {
    int month = 0;
    int day = 0;
    MonthAndDay(pieces_, parser, month, day);
    char year[12];
    const auto written = std::to_chars(year, year + sizeof year, SyslogYearOf(month, day, input));
    const std::string_view text(year, static_cast<std::size_t>(written.ptr - year));
    if (!pieces_.empty() && pieces_.front() == '/') {
      pieces_.insert(0, text);
    } else {
      pieces_.append(text);
    }
  }
  // The date is a view of pieces_, so pieces_ must stay untouched until the next Begin.
  date_ = pieces_;
}
