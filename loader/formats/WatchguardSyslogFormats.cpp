/*
 * Reads relayed syslog lines in two steps: Split chooses a reader by marker words, and the reader
 * fills named places, sets the denied and failed flags and adds to count_; ParseLine then builds
 * the hit from these. count_ tells ParseLine which layout was read, so places left open are
 * counted too and the additions in the readers must agree with the numbers ParseLine tests. Login
 * and logout lines only change the user table, which later lines use to name their source, so
 * order matters.
 */
#include "loader/formats/WatchguardSyslogFormats.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "loader/LineCursors.h"
#include "loader/LoaderSupport.h"
#include "loader/SyslogDates.h"
#include "loader/formats/WordTests.h"
#include "model/hits/Hits.h"
#include "model/loaders/DateTimeSupport.h"

namespace {

// The word after the next `marker` from `at` on (up to a blank or the end);
// `at` moves past it. Empty, and `at` at the end, when there is no marker.
std::string_view WatchguardWordAfter(std::string_view text, std::string_view marker,
                                     std::size_t& at) {
  const std::size_t found = text.find(marker, at);
  if (found == text.npos) {
    at = text.size();
    return {};
  }
  // ScanTo returns the text before the character and leaves the cursor behind it, which is why
  // calls can follow one another here and in the readers below.
  TLineCursor cursor(text);
  cursor.MoveTo(found + marker.size());
  const std::string_view word = cursor.ScanTo(' ');
  at = cursor.Position();
  return word;
}

bool WatchguardContainsAny(std::string_view text, std::initializer_list<std::string_view> words) {
  for (const std::string_view word : words) {
    if (WordContains(text, word)) return true;
  }
  return false;
}

}  // namespace

void TWatchguardSyslogFormat::Reset() {
  inherited::Reset();
  users_.Clear();
}

std::string_view TWatchguardSyslogFormat::DateText() {
  return month_date_.empty() ? places_[kDate] : std::string_view(month_date_);
}

void TWatchguardSyslogFormat::Split(std::string_view line) {
  // Everything a reader may set is cleared first, since readers return early and leave the rest
  // alone. A line that matches no marker therefore ends with count_ 0 and gives no hit.
  places_.fill({});
  filled_ = 0;
  count_ = 0;
  denied_ = failed_ = false;
  month_date_.clear();
  if (WordContains(line, "authentication[")) {
    ReadLogin(line);
  } else if (WatchguardContainsAny(line,
                                   {": WatchGuard", "firewalld[", "smtp-proxy[", "http-proxy["})) {
    ReadDaemonLine(line);
  } else if (WordContains(line, "MONITOR: allowed")) {
    ReadMonitorLine(line);
  }
}

void TWatchguardSyslogFormat::ReadLogin(std::string_view line) {
  const bool in = WordContains(line, "logged in");
  if (!in && !WordContains(line, "logged out")) return;
  TLineCursor cursor(line);
  // The first scan skips to the opening quote and the second returns the name up to the closing
  // one.
  cursor.ScanTo('"');
  const std::string_view user = cursor.ScanTo('"');
  std::size_t at = 0;
  const std::string_view address = WatchguardWordAfter(line, "at ", at);
  if (in) {
    users_.Login(address, user, *this);
  } else {
    users_.Logout(address);
  }
}

int TWatchguardSyslogFormat::SplitHead(std::string_view head) {
  // The separators are tried in turn, tab, blank, comma, and the next only when the head came back
  // as a single part. A head with both tabs and blanks is split at the tabs, so its fields may
  // hold blanks.
  int parts = SplitFields(head, '\t', head_, false);
  if (parts == 1) parts = SplitFields(head, ' ', head_, false);
  if (parts == 1) parts = SplitFields(head, ',', head_, false);
  return parts;
}

void TWatchguardSyslogFormat::ReadHeadDate(std::string_view text, int parts) {
  if (parts <= 1) return;
  const std::string_view first = head_[0];
  if (!first.empty() && first.front() >= '0' && first.front() <= '9') {
    // A colon in a first field that starts with a digit means that date and time share the field,
    // and it is cut at its first blank. Without one the field is the date and the next field the
    // time.
    if (first.find(':', 1) == first.npos) {
      Fill(kDate, first);
      Fill(kTime, head_[1]);
    } else {
      std::string_view rest = first;
      Fill(kDate, NextToken(rest, ' '));
      Fill(kTime, rest);
    }
  } else if (!text.empty() && text.front() == '<') {
    // A priority where the date would be: the places count, undated.
  } else {
    const int month = MonthAbbrevToNumber(first);
    const int day = IntegerOrDefault(head_[1], 0);
    // The head gives no year, so SyslogYearOf supplies it. "Mar" and "4" with the year 2009 become
    // "2009/03/04", the layout LineDateTime reads back.
    char date[32];
    const int length = std::snprintf(date, sizeof date, "%04d/%02d/%02d",
                                     SyslogYearOf(month, day, Input()), month, day);
    month_date_.assign(date, length > 0 ? static_cast<std::size_t>(length) : 0);
    Fill(kDate, month_date_);
    if (parts > 2) Fill(kTime, head_[2]);
  }
  // Date and time count as two in all three cases, so that the totals tested in ParseLine do not
  // depend on how the head was written.
  count_ += 2;
}

void TWatchguardSyslogFormat::ReadDaemonLine(std::string_view line) {
  // Mail is the default: a line chosen for ": WatchGuard" alone is read as a mail message too.
  enum { kFirewall, kHttp, kMail } kind = kMail;
  if (WordContains(line, "firewalld[")) {
    kind = kFirewall;
  } else if (WordContains(line, "http-proxy[")) {
    kind = kHttp;
  }
  std::string_view text = line;
  if (!text.empty() && text.front() == '"') {
    text.remove_prefix(1);
  } else if (WordBeginsNoCase(text, "WTSyslog[")) {
    text.remove_prefix(9);
  }
  std::string_view head = text;
  std::string_view message;
  // The head keeps its "]" and the message keeps the blank after the colon, so a test such as " ["
  // also matches at the very start of the message. Without "]: " the message is empty, nothing is
  // added to the head's count and the line gives no hit.
  if (const std::size_t cut = text.find("]: "); cut != text.npos) {
    head = text.substr(0, cut + 1);
    message = text.substr(cut + 2);
  }
  ReadHeadDate(text, SplitHead(head));
  switch (kind) {
    case kFirewall:
      ReadFirewallMessage(message);
      break;
    case kHttp:
      ReadHttpMessage(message);
      break;
    case kMail:
      ReadMailMessage(message);
      break;
  }
}

void TWatchguardSyslogFormat::ReadFirewallMessage(std::string_view message) {
  if (!message.empty() && message.front() == ' ') message.remove_prefix(1);
  denied_ = WordBeginsNoCase(message, "deny");
  const std::size_t dot = message.find('.');
  if (dot == message.npos || dot < 10) return;
  // The addresses are the first dotted word: back to the blank before it.
  TLineCursor cursor(message);
  // Four characters back from the first dot reach at least the blank before a first number of up
  // to three digits; the scan then moves past that blank to the start of the source address.
  cursor.MoveTo(dot - 4);
  cursor.ScanTo(' ');
  Fill(kSource, cursor.ScanTo(' '));
  Fill(kDestination, cursor.ScanTo(' '));
  Fill(kSourcePort, cursor.ScanTo(' '));
  Fill(kDestinationPort, cursor.ScanTo(' '));
  count_ += 4;
}

// Reads "[a:1025 b:80]" as source a, source port 1025 and destination b, and leaves the cursor at
// "80" because the callers end the port differently.
void TWatchguardSyslogFormat::ReadBracketedAddresses(TLineCursor& cursor) {
  cursor.ScanTo('[');
  Fill(kSource, cursor.ScanTo(':'));
  Fill(kSourcePort, cursor.ScanTo(' '));
  Fill(kDestination, cursor.ScanTo(':'));
  count_ += 3;
}

void TWatchguardSyslogFormat::ReadHttpMessage(std::string_view message) {
  denied_ = WordContains(message, " denied:");
  const bool bogus = WordContains(message, "removing bogus");
  failed_ = bogus || WordContains(message, "Error while");
  if (!WordContains(message, " [")) return;
  TLineCursor cursor(message);
  ReadBracketedAddresses(cursor);
  // The destination port and the user's place (left open) count too.
  count_ += 2;
  const std::string_view rest = cursor.Rest();
  const std::size_t bracket = rest.find(']');
  const std::size_t slash = rest.find('/');
  // For "80/x]" the port is 80 and "x" goes into the method place. The total is then 2 + 3 + 2 + 1
  // = 8, at which ParseLine uses that place as the resource.
  if (slash != rest.npos && slash < bracket) {
    Fill(kDestinationPort, rest.substr(0, slash));
    const std::string_view after = rest.substr(slash + 1);
    Fill(kMethod, after.substr(0, after.find(']')));
    count_ += 1;
  } else if (bogus) {
    Fill(kDestinationPort, cursor.ScanTo(']'));
    cursor.ScanTo('"');
    Fill(kMethod, cursor.ScanTo(' '));
    Fill(kResource, cursor.ScanTo(' '));
    // These two bring the total to 9, the only one at which ParseLine sets both method and
    // resource.
    count_ += 2;
  } else {
    Fill(kDestinationPort, rest);
  }
}

void TWatchguardSyslogFormat::ReadMailMessage(std::string_view message) {
  denied_ = WordContains(message, "denied ");
  failed_ = WatchguardContainsAny(
      message, {"Bad command:", " failed", "Invalid ", "invalid ", "can't read"});
  if (!WordContains(message, " [") || WordContains(message, "unconnected")) return;
  TLineCursor cursor(message);
  ReadBracketedAddresses(cursor);
  Fill(kDestinationPort, cursor.ScanTo(']'));
  // With the head's two and the three addresses' places this makes 6, enough for the ports to be
  // used. A sender makes it 7, still below the totals that set a resource.
  count_ += 1;
  if (const std::size_t from = message.find("MAIL FROM:"); from != message.npos) {
    TLineCursor sender(message);
    sender.MoveTo(from);
    sender.ScanTo('"');
    Fill(kUser, sender.ScanTo('"'));
    count_ += 1;
  }
}

void TWatchguardSyslogFormat::ReadMonitorLine(std::string_view line) {
  const std::size_t monitor = line.find("MONITOR: ");
  const std::string_view head = line.substr(0, monitor + 1);
  const std::string_view rest = line.substr(monitor + 1);
  if (SplitHead(head) <= 1) return;
  std::array<std::string_view, 2> words;
  // Date and time must share the head's first field, as they can when it was split at tabs.
  // Otherwise count_ stays 0 and there is no hit.
  if (SplitFields(head_[0], ' ', words, false) < 2) return;
  Fill(kDate, words[0]);
  Fill(kTime, words[1]);
  std::size_t at = 0;
  // All four searches share `at`, so their order matters: the first "port " is the source's, the
  // second is looked for only behind "to ". A missing marker moves `at` to the end and leaves the
  // later places empty.
  Fill(kSource, WatchguardWordAfter(rest, "from ", at));
  Fill(kSourcePort, WatchguardWordAfter(rest, "port ", at));
  Fill(kDestination, WatchguardWordAfter(rest, "to ", at));
  Fill(kDestinationPort, WatchguardWordAfter(rest, "port ", at));
  count_ = 6;
}

TDateTime TWatchguardSyslogFormat::LineDateTime() {
  if (!Filled(kDate)) return 0;
  if (month_date_.empty()) return DateTimeOf(places_[kDate], places_[kTime]);
  // A date the head named by its month: the fixed layout it was built in,
  // not the loader's order, which a year-first text would change.
  TDateTime days = 0;
  if (!TryStrToDateTimeAs(month_date_, "yyyy/mm/dd", days)) FailDate(month_date_);
  const double time = ParseTime(places_[kTime]);
  // Only whole days are taken from the date and only the fraction from the time: 40000 and 0.75
  // give 40000.75, six in the evening.
  return AdjustDateTime(std::trunc(days) + (time - std::trunc(time)));
}

bool TWatchguardSyslogFormat::ParseLine(std::string_view line, THit& hit) {
  SetFieldCount(0);
  Split(line);
  // Two or less means a head without a message that was understood, or a login line.
  if (count_ <= 2) return false;
  hit.SetDateTime(LineDateTime());
  RequireDate(hit);
  const std::string_view address = places_[kSource];
  // A sender named in the message goes before the user logged in at the address; the address
  // itself is the last choice.
  std::string_view source = Filled(kUser) ? places_[kUser] : users_.UserOf(address);
  if (source.empty()) source = address;
  hit.SetSource(source);
  hit.SetSourceAddress(ParseIP(address));
  hit.SetDestination(places_[kDestination]);
  hit.SetDestinationAddress(ParseIP(places_[kDestination]));
  if (count_ > 5) {
    hit.SetSourcePort(static_cast<uint16_t>(ParseIntDef(places_[kSourcePort], 0)));
    const int port = ParseIntDef(places_[kDestinationPort], 0);
    hit.SetDestinationPort(static_cast<uint16_t>(port));
    hit.SetProtocol(static_cast<uint8_t>(PortToProtocol(port)));
  }
  if (count_ == 8) {
    hit.SetResource(places_[kMethod]);
  } else if (count_ == 9) {
    hit.SetMethod(places_[kMethod]);
    hit.SetResource(places_[kResource]);
  }
  // Denied goes before failed when both are set; with neither, the hit's status is left as it was.
  if (denied_) {
    hit.SetStatus(kStatusBlocked);
  } else if (failed_) {
    hit.SetStatus(kStatusFailed);
  }
  return true;
}
