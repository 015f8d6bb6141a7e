/*
 * Turns three kinds of appliance log into hits. The mail and syslog web formats parse lines
 * themselves: ParseLine picks a line by its tag, cuts the syslog prefix off with BarracudaAfter
 * and fills the hit by field number. The comma-separated export maps its columns in the
 * constructor and overrides the splitting, the validity test, the date and the status. Fields and
 * the mail date's text are views into the current line, so they last no longer than its buffer.
 * Open must run before mail lines are read, as it sets the year reference.
 */
#include "loader/formats/BarracudaFormats.h"

#include <cmath>

#include "foundation/support/AdvStrings.h"
#include "loader/LoaderSupport.h"
#include "loader/SyslogDates.h"
#include "model/hits/Hits.h"
#include "model/loaders/DateTimeSupport.h"

namespace {

bool BarracudaIsDigit(char c) { return c >= '0' && c <= '9'; }

bool BarracudaIsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// What follows the first `tag` and the `skip` characters after it; empty
// when the tag is absent.
std::string_view BarracudaAfter(std::string_view text, std::string_view tag, std::size_t skip) {
  const std::size_t at = text.find(tag);
  if (at == std::string_view::npos) return {};
  const std::size_t from = at + tag.size() + skip;
  // A start beyond the end would make substr throw, so a tag too near the end gives an empty view.
  // With tag "]:" and skip 1, "httpscan[7]: 17" gives "17".
  return from < text.size() ? text.substr(from) : std::string_view();
}

}  // namespace

// --- Barracuda Spam Firewall --------------------------------------------------------

TBarracudaSpamFirewallFormat::TBarracudaSpamFirewallFormat() { SetSeparator(" "); }

bool TBarracudaSpamFirewallFormat::Recognise(std::string_view head) {
  static constexpr std::string_view kBarracudaSpamTags[] = {
      "\tscan[", "\toutbound/", "\tinbound/", "\tnotify/", " reports: ",
      " scan[",  " outbound/",  " inbound/",  " notify/",  " web: "};
  for (const std::string_view tag : kBarracudaSpamTags) {
    if (StringContains(head, tag)) return true;
  }
  return false;
}

void TBarracudaSpamFirewallFormat::Open() {
  // Asked once: the clock and the zone's rules cost more than the line.
  year_reference_ = SyslogReference(Input());
  inherited::Open();
}

TDateTime TBarracudaSpamFirewallFormat::ReadLineDate(std::string_view line,
                                                     std::string_view& rest) {
  if (const std::size_t tab = line.find('\t'); tab != std::string_view::npos) {
    date_text_ = line.substr(0, tab);
    rest = line.substr(tab + 1);
    return DateToDateTime(date_text_);
  }
  // "Jan  5 10:00:01": month, day and time, the year the log was written.
  std::string_view cursor = line;
  std::string_view tokens[3];
  for (std::string_view& token : tokens) {
    while (cursor.starts_with(' ')) cursor.remove_prefix(1);
    // Blanks are stripped before each token because a one-digit day is padded: in "Jan  5" the
    // second token must be "5", not the gap.
    token = NextToken(cursor, ' ');
  }
  rest = cursor;
  // The tokens point into the line, so the distance from its start to the end of the time token is
  // the date's length: 15 for "Jan  5 10:00:01".
  date_text_ =
      line.substr(0, static_cast<std::size_t>(tokens[2].data() + tokens[2].size() - line.data()));
  const int month = MonthAbbrevToNumber(tokens[0]);
  // A day that is no number becomes 0, which cannot be encoded, so the method returns 0 below.
  const int day = ParseIntDef(tokens[1], 0);
  TDateTime date = 0;
  if (!DateTryEncode(SyslogYear(month, day, year_reference_), month, day, date)) return 0;
  return AdjustDateTime(date + ParseTime(tokens[2]));
}

bool TBarracudaSpamFirewallFormat::ParseLine(std::string_view line, THit& hit) {
  // Only the scan and inbound lines name a message's sides; the date part
  // of a line never holds these tags.
  int sender = 0;
  if (StringContains(line, "scan[")) {
    sender = 7;
  } else if (StringContains(line, "inbound/")) {
    sender = 6;
  } else {
    // The hit has not been touched yet, so a line without either tag leaves it as the caller
    // passed it.
    return false;
  }
  hit.Clear();
  hit.SetProtocol(kProtocolSMTP);
  if (const std::size_t subject = line.find(" SUBJ:"); subject != std::string_view::npos) {
    // The subject follows the first "SUBJ:": the one found, unless the line
    // begins with another.
    const std::size_t first = line.starts_with("SUBJ:") ? 0 : subject + 1;
    hit.SetResource(line.substr(first + 5));
  }
  std::string_view rest;
  // The date is read before the split because this call also sets the rest, in which the "]: " is
  // then looked for.
  hit.SetDateTime(ReadLineDate(line, rest));
  RequireDate(hit);
  SetFieldCount(SplitFields(BarracudaAfter(rest, "]: ", 0), ' ', GetFields(), false));
  // The recipient is the field right after the sender's, so one index serves both line kinds: 7
  // and 8 for a scan, 6 and 7 for inbound.
  hit.SetSource(Field(sender));
  hit.SetDestination(Field(sender + 1));
  if (const std::string_view client = Field(1); ContainsChar(client, '[')) {
    hit.SetSourceAddress(ParseIP(TextBetween("[", "]", client)));
  }
  hit.SetStatus(kStatusSuccessful);
  FixUpSide(hit, true);
  FixUpSide(hit, false);
  return true;
}

// --- Barracuda Web Filter 410 -------------------------------------------------------

TBarracudaWebFilter410Format::TBarracudaWebFilter410Format() {
  SetSeparator(",");
  using A = TIndexAttribute;
  SetIndex(A::Date, 0);
  SetIndex(A::UserIP, 1);
  SetIndex(A::Resource, 2);
  SetIndex(A::User, 3);
  SetIndex(A::Action, 4);
  SetIndex(A::Profile, 6);
  SetIndex(A::SourceSize, 7);
}

bool TBarracudaWebFilter410Format::Recognise(std::string_view head) {
  // The empty test must come first, since front() on an empty view is undefined.
  return !head.empty() && BarracudaIsLetter(head.front());
}

void TBarracudaWebFilter410Format::Split(std::string_view line) {
  // A NUL stands in for an empty separator, on which front() would be undefined.
  const char separator = Separator().empty() ? '\0' : Separator().front();
  SetFieldCount(SplitQuotedFields(line, separator, GetFields(), true));
}

bool TBarracudaWebFilter410Format::IsValid() {
  return inherited::IsValid() && !EqualsText(Field(0), "Date");
}

TDateTime TBarracudaWebFilter410Format::GetDateTime() {
  // Cut at the first blank: "15/06/2026 10:00:01" becomes a date and a time, while a stamp without
  // a blank is read as a date alone.
  const std::string_view stamp = GetField(TIndexAttribute::Date);
  const std::size_t blank = stamp.find(' ');
  if (blank == std::string_view::npos) return DateToDateTime(stamp);
  return DateTimeOf(stamp.substr(0, blank), stamp.substr(blank + 1));
}

int TBarracudaWebFilter410Format::GetStatus() {
  return EqualsText(GetField(TIndexAttribute::Action), "Allowed") ? kStatusSuccessful
                                                                  : kStatusBlocked;
}

// --- Barracuda Web Filter 410 (Syslog) ----------------------------------------------

bool TBarracudaWebFilter410SyslogFormat::Recognise(std::string_view head) {
  return !head.empty() && BarracudaIsDigit(head.front());
}

void TBarracudaWebFilter410SyslogFormat::Split(std::string_view line) {
  const std::string_view record = BarracudaAfter(line, "]:", 1);
  // The span is limited to 26 slots, so surplus words are not stored as fields of their own.
  SetFieldCount(SplitFields(record, ' ', GetFields().first(kRecordFields), false));
  // The short count stays set, and IsValid then refuses the line.
  if (FieldCount() < kRecordFields) return;
  // The last field runs to the end of the line: a longer tail (a user name
  // with blanks) is kept whole.
  const std::string_view last = Field(kRecordFields - 1);
  // The last field is a view into the record, so the pointer difference is its offset. If the line
  // ends in "corp:ann lee", field 25 first holds "corp:ann" and the tail restores "corp:ann lee".
  const auto from = static_cast<std::size_t>(last.data() - record.data());
  std::string_view tail = record.substr(from);
  while (tail.ends_with(' ')) tail.remove_suffix(1);
  SetField(kRecordFields - 1, tail);
}

bool TBarracudaWebFilter410SyslogFormat::IsValid() { return FieldCount() >= kRecordFields; }

bool TBarracudaWebFilter410SyslogFormat::ParseLine(std::string_view line, THit& hit) {
  if (!StringContains(line, "httpscan[")) return false;
  SetFieldCount(0);
  Split(line);
  // Both refusals come before Clear, so the hit is unchanged, and from here on fields 0 to 25 are
  // known to exist.
  if (!IsValid()) return false;
  hit.Clear();
  const std::string_view account = Field(25);
  const std::size_t colon = account.find(':');
  // What stands before the first colon is dropped: "corp:ann lee" gives "ann lee", and a plain
  // "ann" is kept whole.
  hit.SetSource(colon == std::string_view::npos ? account : account.substr(colon + 1));
  hit.SetDateTime(AdjustDateTime(UnixTimeToDateTime(Field(0))));
  RequireDate(hit);
  hit.SetSourceAddress(ParseIP(Field(2)));
  hit.SetDestinationAddress(ParseIP(Field(3)));
  const std::string_view url = Field(6);
  hit.SetProtocol(BeginsWithText(url, "https") ? kProtocolHTTPS : kProtocolHTTP);
  hit.ApplyURL(url);
  // A size that is not a number counts as 0 bytes.
  hit.SetBytesIn(static_cast<uint32_t>(ParseIntDef(Field(7), 0)));
  // A blocked request is told apart from one that failed.
  const std::string_view action = Field(9);
  hit.SetStatus(EqualsText(action, "ALLOWED")   ? kStatusSuccessful
                : EqualsText(action, "BLOCKED") ? kStatusBlocked
                                                : kStatusFailed);
  hit.SetCategory(Field(24));
  FixUpSide(hit, true);
  FixUpSide(hit, false);
  return true;
}
