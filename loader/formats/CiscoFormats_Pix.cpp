// The PIX firewall's URL accesses behind a collector's columns.

#include <algorithm>
#include <charconv>

#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvNetworks.h"
#include "foundation/support/Locales.h"
#include "loader/DateParsers.h"
#include "loader/LineCursors.h"
#include "loader/LoaderSupport.h"
#include "loader/SyslogDates.h"
#include "loader/formats/CiscoFormats.h"
#include "loader/formats/CiscoText.h"
#include "model/hits/Hits.h"
#include "model/loaders/DateTimeSupport.h"

namespace {

// Matches the three-letter forms alone, so "mon" is a weekday and "Monday" is not.
bool CiscoIsWeekday(std::string_view text) {
  static constexpr std::string_view kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  return std::any_of(std::begin(kDays), std::end(kDays),
                     [text](std::string_view day) { return CiscoEqualsNoCase(text, day); });
}

}  // namespace

bool TCiscoPixFormat::Recognise(std::string_view head) { return head.find("%PIX") != head.npos; }

bool TCiscoPixFormat::IsPresent(std::string_view text) const {
  return TFieldFormat::IsPresent(text) && !CiscoEqualsNoCase(text, "Unresolved");
}

// Cuts the line at its first "%": the text before it dates the line, the text after it is the
// message. Fields 1 to 8 are emptied first, because a line that stops early writes only some of
// them and would otherwise show the previous line's values.
void TCiscoPixFormat::Split(std::string_view line) {
  reached_ = 0;
  for (int field = 1; field <= 8; ++field) Put(field, {});
  line = CiscoStripTransport(line);
  const std::size_t percent = line.find('%');
  ReadDate(line.substr(0, percent));
  ReadMessage(percent == line.npos ? std::string_view() : line.substr(percent + 1));
  // One more than the fields reached, up to 8: 3 gives 4, 4 gives 5, and a full URL access stays
  // at 8.
  SetFieldCount(std::min(reached_ + 1, 8));
}

void TCiscoPixFormat::ReadDate(std::string_view prefix) {
  Put(1, Field(-1));
  Put(2, Field(-1));
  reached_ = 2;
  int count = SplitFields(prefix, '\t', columns_, false);
  // Commas are tried only when no tab divides the prefix, and blanks only when no comma does. The
  // view is copied out first because the next split writes over columns_[0].
  if (count == 1) {
    const std::string_view only = columns_[0];
    count = SplitFields(only, ',', columns_, false);
    if (count == 1) count = SplitFields(only, ' ', columns_, false);
  }
  if (count < 2) return;
  gathered_count_ = 0;
  // The collector writes its own columns before the device's: the last
  // ones are nearest the message and win.
  for (int i = count - 1; i >= 0; --i) VisitColumn(columns_[i]);
  if (IsPresent(Get(1))) return;
  // Single words gathered, "month/day" or "month/day/year" in the order of
  // the line (visited from the end, so gathered backwards).
  date_text_.clear();
  // "1" and "Mar", gathered from the end, become "Mar/1/", ready for a year; three words become
  // "Mar/1/2026", with no slash after the last.
  for (int i = gathered_count_ - 1; i >= 0; --i) {
    date_text_ += gathered_[i];
    if (i > 0 || gathered_count_ < 3) date_text_ += '/';
  }
  if (gathered_count_ < 3) {
    // A date without its year: month and day as the date order places them.
    const std::string_view first = gathered_count_ > 0 ? gathered_[gathered_count_ - 1] : "";
    const std::string_view second = gathered_count_ > 1 ? gathered_[gathered_count_ - 2] : "";
    // These two numbers serve only to choose the year; the text keeps the order of the line. A
    // month name in either place settles which word is the month. For two numbers the parser's
    // date order decides: "3" and "5" are month 5, day 3 when the day comes first.
    int month = CiscoMonth(first), day = ParseIntDef(second, 0);
    if (month == 0 && (month = CiscoMonth(second)) != 0) {
      day = ParseIntDef(first, 0);
    } else if (month == 0) {
      const bool day_first = DateParser().DayIndex() < DateParser().MonthIndex();
      month = ParseIntDef(day_first ? second : first, 0);
      day = ParseIntDef(day_first ? first : second, 0);
    }
    CiscoAppendNumber(date_text_, SyslogYearOf(month, day, Input()));
  }
  // The field is a view of date_text_, so it holds only until the next line's date is assembled
  // there.
  Put(1, date_text_);
}

void TCiscoPixFormat::VisitColumn(std::string_view column) {
  // The empty test has to come first, since the later ones read the column's first character.
  if (column.empty() || CiscoHasEither(column, '[', '=') ||
      (CiscoIsDigit(column.front()) && IsIPAddress(column)) ||
      (column.size() == 3 && CiscoIsWeekday(column)) ||
      (CiscoLower(column.front()) == 'l' && CiscoBeginsNoCase(column, "local"))) {
    return;
  }
  // A trailing host name ("Mar 1 12:00:00 fw1") goes, with anything but
  // digits before it.
  column = CiscoTrim(column, " ");
  // In "Mar 1 12:00:00 fw1" an "f" follows the last blank, so the text is cut back to its last
  // digit, leaving "Mar 1 12:00:00". The trim above guarantees that a character follows the blank.
  if (const std::size_t blank = column.rfind(' ');
      blank != column.npos && !CiscoIsDigit(column[blank + 1])) {
    std::size_t end = blank;
    while (end > 0 && !CiscoIsDigit(column[end - 1])) --end;
    column = column.substr(0, end);
  }
  column = CiscoTrim(column, " :");
  const std::size_t blank = column.rfind(' ');
  if (blank != column.npos) {
    // A date and a time.
    if (!IsPresent(Get(1))) {
      // Both halves are written together, "Mar 1" and "12:00:00", so the pair also replaces a lone
      // time found nearer the message.
      Put(1, column.substr(0, blank));
      Put(2, column.substr(blank + 1));
    }
    return;
  }
  // One word: what it holds decides what it is.
  const TLocale& locale = Locale();
  bool digit = false, letter = false, time_separator = false, date_separator = false;
  for (const char c : column) {
    digit |= CiscoIsDigit(c);
    letter |= CiscoIsLetter(c);
    time_separator |= c == '.' || c == ':' || c == locale.time_separator;
    date_separator |= c == '-' || c == '.' || c == '/' || c == '\\' || c == locale.date_separator;
  }
  if (digit && time_separator && !IsPresent(Get(2))) Put(2, column);
  // A month name or a positive number is one piece of a date and is gathered; otherwise a word of
  // digits and date separators without letters is taken as the whole date.
  const bool month_or_number = CiscoMonth(column) != 0 || ParseIntDef(column, 0) > 0;
  if (!month_or_number) {
    if (digit && !letter && date_separator && !IsPresent(Get(1))) Put(1, column);
  } else if (gathered_count_ < 3) {
    gathered_[gathered_count_++] = column;
  }
}

// "a(user) Accessed URL b(name):url", the user also as "user@a".
void TCiscoPixFormat::ReadMessage(std::string_view message) {
  TLineCursor cursor(message);
  Put(3, cursor.ScanTo(':'));
  reached_ = 3;
  if (!CiscoEqualsNoCase(Get(3), "PIX-5-304001")) return;
  cursor.SkipBlanks();
  reached_ = 4;
  char stop = '\0';
  const std::string_view client = cursor.ScanToAny(kCiscoUserEnds, stop);
  Put(4, client);
  Put(5, client);
  if (stop == '(') {
    Put(4, cursor.ScanTo(')'));
    cursor.SkipBlanks();
  } else if (stop == '@') {
    Put(5, cursor.ScanToAny(kCiscoWordEnds));
  }
  cursor.SkipBlanks();
  if (!cursor.TakeNoCase("Accessed")) return;
  cursor.SkipBlanks();
  if (!cursor.TakeNoCase("URL")) return;
  cursor.SkipBlanks();
  reached_ = 8;
  const std::string_view site = cursor.ScanToAny(kCiscoSiteEnds, stop);
  Put(6, site);
  Put(7, site);
  Put(8, site);
  if (stop == '(') {
    Put(7, cursor.ScanTo(')'));
    cursor.SkipBlanks();
    cursor.Advance(1);  // the ":" before the URL
  }
  Put(8, cursor.Rest());
}

// The order of the steps matters: a missing name is first taken from the address, then a missing
// address is parsed from the name, and only a side still without a name gets the unspecified text.
// The hit is asked again after each step, as the name may have been replaced.
void TCiscoPixFormat::CompleteSide(THit& hit, bool user) {
  const std::string_view text = user ? hit.Source() : hit.Destination();
  uint32_t address = user ? hit.SourceAddress() : hit.DestinationAddress();
  if (!IsPresent(text) && address != 0) {
    char dotted[16];
    const std::string_view side = DottedAddress(address, dotted);
    user ? hit.SetSource(side) : hit.SetDestination(side);
  }
  if (address == 0) {
    address = ParseIP(user ? hit.Source() : hit.Destination());
    user ? hit.SetSourceAddress(address) : hit.SetDestinationAddress(address);
  }
  if (!IsPresent(user ? hit.Source() : hit.Destination())) {
    GetUnspecified(side_text_);
    user ? hit.SetSource(side_text_) : hit.SetDestination(side_text_);
  }
}

bool TCiscoPixFormat::ParseLine(std::string_view line, THit& hit) {
  Split(line);
  // A line of another message stops at 3 and one without "Accessed URL" at 4; both leave before
  // the hit is touched.
  if (reached_ < 6) return false;
  hit.Clear();
  hit.SetProtocol(kProtocolHTTP);
  const std::string_view date = Get(1), time = Get(2);
  hit.SetDateTime(IsPresent(date) || IsPresent(time) ? DateTimeOf(date, time) : 0);
  RequireDate(hit);
  hit.SetSource(Get(4));
  hit.SetSourceAddress(ParseIP(Get(5)));
  CompleteSide(hit, true);
  hit.ApplyURL(Get(8));
  // Set after ApplyURL, so that the site named in the message is the one that stands.
  hit.SetDestination(Get(7));
  hit.SetDestinationAddress(ParseIP(Get(6)));
  CompleteSide(hit, false);
  return true;
}
