/*
 * Cuts a proxy line into a fixed-width stamp and blank-separated columns, then builds a hit from
 * them. Open fixes the year reference that ParseLine later uses to complete each stamp. Split
 * signals a line without a hit through a field count of zero, which IsValid turns into a refusal
 * before the hit is touched.
 */
#include "loader/formats/NetboxFormats.h"

#include <cmath>

#include "foundation/support/AdvStrings.h"
#include "loader/LineCursors.h"
#include "loader/LoaderSupport.h"
#include "loader/SyslogDates.h"
#include "model/hits/Hits.h"
#include "model/loaders/DateTimeSupport.h"

namespace {

// "Jun 15 10:00:01" fills characters 0 to 14; the colon and blank after it are passed over, so the
// columns start at 17.
constexpr std::size_t kNetboxStampEnd = 15;
constexpr std::size_t kNetboxColumnsStart = 17;
constexpr int kNetboxFields = 10;

// The next blank-ended column at the cursor; with `grouped`, a blank inside
// "(...)" does not end it.
std::string_view NetboxColumn(TLineCursor& cursor, bool grouped) {
  const std::string_view rest = cursor.Rest();
  // Only the status column holds groups: the others end at their first
  // blank, found at once.
  std::size_t at = FindEitherChar(rest, 0, ' ', grouped ? '(' : ' ');
  // Inside a group only brackets are searched for, so its blanks are never seen; outside, a ")" is
  // never looked for, so the depth cannot go below zero. In "status=404(Not Found) size=10" the
  // bracket opens at 10 and closes at 20, and the blank at 21 ends the column.
  int depth = 0;
  while (at < rest.size()) {
    const char c = rest[at];
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if (c == ' ' && depth == 0) break;
    const bool inside = depth > 0;
    at = FindEitherChar(rest, at + 1, inside ? '(' : ' ', inside ? ')' : '(');
  }
  cursor.Advance(at + 1);
  return rest.substr(0, at);
}

}  // namespace

bool TNetboxFormat::Recognise(std::string_view head) { return StringContains(head, "status="); }

TNetboxFormat::TNetboxFormat() { SetSeparator(" "); }

void TNetboxFormat::Open() {
  inherited::Open();
  year_reference_ = SyslogReference(Input());
}

void TNetboxFormat::Split(std::string_view line) {
  if (StringContains(line, "Done.")) {
    SetFieldCount(0);
    return;
  }
  static const TCharSet kNetboxQuotes("\"");
  const std::span<std::string_view> fields = GetFields();
  fields[0] = line.substr(0, kNetboxStampEnd);
  TLineCursor cursor(line);
  cursor.MoveTo(kNetboxColumnsStart);
  for (int column = 1; column <= 8; ++column) {
    const std::string_view text = NetboxColumn(cursor, column == 7);
    fields[column] = column == 4 || column == 6 ? TrimChars(text, kNetboxQuotes) : text;
  }
  fields[9] = cursor.Rest();
  SetFieldCount(kNetboxFields);
}

bool TNetboxFormat::IsValid() { return FieldCount() > 0; }

bool TNetboxFormat::ParseLine(std::string_view line, THit& hit) {
  SetFieldCount(0);
  Split(line);
  if (!IsValid()) return false;
  hit.Clear();
  std::string_view stamp = Field(0);
  const int month = MonthAbbrevToNumber(NextToken(stamp, ' '));
  while (stamp.starts_with(' ')) stamp.remove_prefix(1);
  // A one-digit day may be padded with a second blank, as in "Jun  5"; the blanks must be gone
  // before the day is taken.
  const int day = ParseIntDef(NextToken(stamp, ' '), 0);
  TDateTime date = 0;
  if (!TryEncodeDateParts(SyslogYear(month, day, year_reference_), month, day, date)) {
    FailDate(Field(0));
  }
  const double time = ParseTime(stamp);
  // Only the fraction of the time is added, so that it cannot move the date: 18:00 adds 0.75.
  hit.SetDateTime(AdjustDateTime(date + (time - std::trunc(time))));

  const uint32_t client = ParseIP(Field(1));
  // Room for the longest dotted address, 15 characters, and a terminating zero.
  char dotted[16];
  hit.SetSource(DottedAddress(client, dotted));
  hit.SetSourceAddress(client);
  hit.SetMethod(Field(4));
  hit.SetProtocol(BeginsWithText(Field(5), "https") ? kProtocolHTTPS : kProtocolHTTP);
  hit.ApplyURL(Field(5));

  const std::string_view status = Field(7);
  if (ContainsChar(status, '=')) {
    // "status=404(Not Found)" is cut to "404(Not Found)" and then to "404", whose first digit
    // makes the hit Failed.
    const std::string_view code = CutAtChar(CutAfterChar(status, '='), '(');
    hit.SetStatusCode(static_cast<int16_t>(ParseIntDef(code, 0)));
    hit.SetStatus(code.starts_with('4') || code.starts_with('5') ? kStatusFailed
                                                                 : kStatusSuccessful);
  } else {
    hit.SetStatus(kStatusFailed);
    hit.SetStatusCode(0);
  }
  const std::string_view size = Field(8);
  hit.SetBytesIn(
      static_cast<uint32_t>(ContainsChar(size, '=') ? ParseIntDef(CutAfterChar(size, '='), 0) : 0));
  // This must come after the code's status, which it overrides; the numeric status code stays as
  // it was set.
  const std::string_view result = Field(9);
  if (BeginsWithText(result, "CACHE HIT")) {
    hit.SetStatus(kStatusCached);
  } else if (BeginsWithText(result, "ACCESS DENIED")) {
    hit.SetStatus(kStatusBlocked);
  }
  return true;
}
