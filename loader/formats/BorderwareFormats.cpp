/*
 * Turns syslog-style BorderWare lines into hits. In both formats ParseLine sets the line's flags,
 * has Split put the values into numbered slots, and fills the hit from what Split left; the slot
 * count tells it whether Split got far enough. ReadHead reads the date and time at the front of a
 * line for both. A firewall line gives at most one hit, while a mail delivery queues its
 * recipients as owned strings, which FillHit gives out one per read before another line is taken.
 */
#include "loader/formats/BorderwareFormats.h"

#include <charconv>
#include <cmath>

#include "foundation/support/AdvConversions.h"
#include "loader/LineCursors.h"
#include "loader/LoaderSupport.h"
#include "loader/SyslogDates.h"
#include "loader/formats/WordTests.h"
#include "model/hits/Hits.h"

namespace {

// Slots of a line: the head's, a connection's, a run-stats line's and a
// delivery's.
enum : int {
  kBwDate = 1,
  kBwTime = 2,
  // From slot 4 on the meaning depends on the layout: slot 5 is a connection's source port, a
  // run-stats line's source and a delivery's recipient list.
  kConnSource = 4,
  kConnSourcePort = 5,
  kConnSite = 6,
  kConnPort = 7,
  kConnProtocol = 8,
  kStatsProxy = 4,
  kStatsSource = 5,
  kStatsSite = 6,
  kStatsPort = 7,
  kStatsBytesIn = 8,
  kStatsBytesOut = 9,
  // The highest slot in use; it is the last index that TBorderwareSlots::kSlots (11) allows.
  kStatsTime = 10,
  kMailSender = 4,
  kMailRecipients = 5,
};

// The message of a syslog line: after its first "]: ", blanks passed.
std::string_view BorderwareMessage(std::string_view line) {
  TLineCursor cursor(line);
  // Without a "]:" the message is empty, so the "reset" test of BorderwareSkipsLine cannot match.
  if (!cursor.SkipPast("]:")) return {};
  cursor.SkipBlanks();
  return cursor.Rest();
}

// Lines about the log and its counters rather than about traffic.
bool BorderwareSkipsLine(std::string_view line) {
  return WordContains(line, "logfile turned over") || WordContains(line, " squid[") ||
         WordContains(line, "service ignored") ||
         WordBeginsNoCase(BorderwareMessage(line), "reset");
}

// Blanks, "'" and "," off both ends; then "<" and ">" when it begins with "<".
std::string_view BorderwareAddress(std::string_view text) {
  static constexpr TCharSet kEnds(" ',");
  static constexpr TCharSet kAngles("<>");
  text = TrimChars(text, kEnds);
  return text.starts_with('<') ? TrimChars(text, kAngles) : text;
}

// The text up to the next `c` with blanks before it passed.
std::string_view BorderwareValue(TLineCursor& cursor, char c) {
  cursor.SkipBlanks();
  return cursor.ScanTo(c);
}

}  // namespace

// --- The head ---------------------------------------------------------------------

bool TBorderwareSlots::ReadHead(std::string_view head, const TStreamInput* input,
                                std::string& date) {
  TLineCursor cursor(head);
  const std::string_view month_name = TakeWord(cursor);
  const std::string_view day = TakeWord(cursor);
  const std::string_view time = TakeWord(cursor);
  const std::string_view year_or_host = TakeWord(cursor);
  if (day.empty()) return false;
  const int month = MonthAbbrevToNumber(month_name);
  // The month is written without a leading zero: "Jun 15 10:00:01 2026" gives "2026/6/15".
  char digits[12];
  auto end = std::to_chars(digits, digits + sizeof digits, month).ptr;
  const std::string_view month_text(digits, static_cast<std::size_t>(end - digits));
  if (year_or_host.size() == 4 && (year_or_host[0] == '1' || year_or_host[0] == '2')) {
    date.assign(year_or_host);
  } else {
    // Stays 0 when the day word holds no number, as from_chars leaves its target alone on failure.
    int day_number = 0;
    std::from_chars(day.data(), day.data() + day.size(), day_number);
    char year[12];
    end = std::to_chars(year, year + sizeof year, SyslogYearOf(month, day_number, input)).ptr;
    date.assign(year, static_cast<std::size_t>(end - year));
  }
  date += '/';
  date += month_text;
  date += '/';
  date += day;
  // The slot is a view of the caller's string, so that string must stay unchanged while the slots
  // are read; both formats pass a member for it.
  slots_[kBwDate] = date;
  slots_[kBwTime] = time;
  // The two slots were set without Fill, so the count is set by hand; the message's values add to
  // it.
  count_ = 2;
  return true;
}

// --- Firewall -------------------------------------------------------------------

bool TBorderwareFormat::ParseLine(std::string_view line, THit& hit) {
  if (BorderwareSkipsLine(line)) return false;
  // Set before Split, which chooses the layout by it.
  run_stats_ = WordContains(line, "run stats for,");
  // SplitConnection only ever raises this flag, so it must be lowered for each line.
  failed_ = false;
  Split(line);
  hit.Clear();
  // A hit needs five values: date, time and three of the message. A run-stats line cut after its
  // source has four and is dropped; a split connection has seven.
  if (slots_.Count() <= 4) return false;
  hit.SetDateTime(DateTimeOf(slots_[kBwDate], slots_[kBwTime]));
  RequireDate(hit);
  // Both layouts keep the far end in slot 6.
  hit.SetDestination(slots_[kConnSite]);
  hit.SetDestinationAddress(ParseIP(slots_[kConnSite]));
  if (run_stats_) {
    hit.SetSource(slots_[kStatsSource]);
    hit.SetSourceAddress(ParseIP(slots_[kStatsSource]));
    hit.SetBytesIn(static_cast<uint32_t>(ParseIntDef(slots_[kStatsBytesIn], 0)));
    hit.SetBytesOut(static_cast<uint32_t>(ParseIntDef(slots_[kStatsBytesOut], 0)));
    hit.SetProtocol(static_cast<uint8_t>(PortToProtocol(ParseInt(slots_[kStatsPort]))));
    // Strict: a time that is no number is an error of the line.
    hit.SetDuration(static_cast<uint32_t>(std::lround(StringToReal(slots_[kStatsTime]) * 1000)));
  } else {
    hit.SetSource(slots_[kConnSource]);
    hit.SetSourceAddress(ParseIP(slots_[kConnSource]));
    hit.SetSourcePort(static_cast<uint16_t>(ParseIntDef(slots_[kConnSourcePort], 0)));
    hit.SetDestinationPort(static_cast<uint16_t>(ParseIntDef(slots_[kConnPort], 0)));
    int protocol = ProtocolFromText(slots_[kConnProtocol]);
    // The port decides only when the protocol word is not a known one.
    if (protocol == kProtocolUnknown) protocol = PortToProtocol(ParseInt(slots_[kConnPort]));
    hit.SetProtocol(static_cast<uint8_t>(protocol));
  }
  hit.SetStatus(failed_ ? kStatusFailed : kStatusSuccessful);
  return true;
}

void TBorderwareFormat::Split(std::string_view line) {
  slots_.Reset(EmptyValue());
  const std::size_t end = line.find("]: ");
  if (end == std::string_view::npos) return;
  if (!slots_.ReadHead(line.substr(0, end + 1), Input(), date_text_)) return;
  const std::string_view rest = line.substr(end + 1);  // ": message"
  // A line of neither layout, having no comma or holding "DONE", keeps the head's count of 2 and
  // so gives no hit.
  if (run_stats_) {
    SplitRunStats(rest);
  } else if (ContainsChar(line, ',') && !WordContains(line, "DONE")) {
    SplitConnection(rest);
  }
}

void TBorderwareFormat::SplitConnection(std::string_view rest) {
  TLineCursor cursor(rest);
  const std::size_t colon = rest.find(':');
  const std::size_t dot = rest.find('.');
  if (colon != std::string_view::npos && dot != std::string_view::npos && dot >= colon) {
    cursor.MoveTo(colon + 1);
  } else {
    cursor.ScanTo(' ');
  }
  slots_.Fill(kConnSource, BorderwareValue(cursor, ':'));
  slots_.Fill(kConnSourcePort, BorderwareValue(cursor, ','));
  slots_.Fill(kConnSite, BorderwareValue(cursor, ':'));
  slots_.Fill(kConnPort, BorderwareValue(cursor, ','));
  // Tested once the ports are passed, so "FAIL" in a host name before them does not mark the hit.
  if (cursor.Contains("FAIL")) failed_ = true;
  cursor.ScanTo(',');
  if (cursor.Peek() == ' ') cursor.Advance(1);
  // The protocol word ends at a ":" that comes before any blank.
  const std::size_t word_colon = cursor.Find(':');
  // "tcp: x" ends at the colon and "tcp x:1" at the blank; with neither character both positions
  // are npos and the word is the whole rest.
  const std::size_t blank = cursor.Find(' ');
  const std::string_view word = word_colon < blank ? cursor.Rest().substr(0, word_colon)
                                                   : cursor.Rest().substr(0, blank);
  slots_.Fill(kConnProtocol, word);
}

void TBorderwareFormat::SplitRunStats(std::string_view rest) {
  TLineCursor cursor(rest);
  cursor.SkipPast("run stats for");  // and the "," after it
  if (cursor.Peek() == ' ' || cursor.Peek() == ',') cursor.Advance(1);
  // The proxy's name ends at whichever of ":" and "," comes first; after a ":" the blank is passed
  // too.
  const std::size_t colon = cursor.Find(':');
  if (colon < cursor.Find(',')) {
    slots_.Fill(kStatsProxy, cursor.ScanTo(':'));
    cursor.Advance(1);
  } else {
    slots_.Fill(kStatsProxy, cursor.ScanTo(','));
  }
  static constexpr struct {
    std::string_view name;
    int slot;
    char end;
  } kRunStatsValues[] = {
      {"src addr=", kStatsSource, ','},     {"dest addr=", kStatsSite, ','},
      {"port=", kStatsPort, ','},           {"bytes in=", kStatsBytesIn, ','},
      {"bytes out=", kStatsBytesOut, ','},  {"actual time=", kStatsTime, ' '},
  };
  // Each name is searched for from where the previous value ended, so the table must keep the
  // order of the line. A missing name ends the reading, and the slots after it keep the
  // empty-value marker.
  for (const auto& value : kRunStatsValues) {
    const std::size_t found = cursor.Find(value.name);
    if (found == std::string_view::npos) return;  // a line cut short
    cursor.Advance(found + value.name.size());
    slots_.Fill(value.slot, cursor.ScanTo(value.end));
  }
}

// --- Mail -------------------------------------------------------------------------

bool TBorderwareMailFormat::Recognise(std::string_view head) {
  return WordContains(head, "smtpserver:") || WordContains(head, "router[") ||
         WordContains(head, "scheduler[");
}

bool TBorderwareMailFormat::ReadHit(THit& hit) {
  // Recipients left from the last delivery come before any new line, whose ParseLine would drop
  // them.
  if (Pending() > 0) {
    FillHit(hit);
    return true;
  }
  return inherited::ReadHit(hit);
}

bool TBorderwareMailFormat::ReadHitCounted(THit& hit, int64_t& bytes) {
  if (Pending() > 0) {
    bytes = 0;
    FillHit(hit);
    return true;
  }
  return inherited::ReadHitCounted(hit, bytes);
}

// Without the pending test, a log ending in a delivery to several recipients would lose all but
// the first.
bool TBorderwareMailFormat::More() { return Pending() > 0 || inherited::More(); }

void TBorderwareMailFormat::Reset() {
  inherited::Reset();
  // Equal indices mean nothing is pending; the strings themselves stay for reuse.
  recipient_count_ = next_recipient_ = 0;
}

bool TBorderwareMailFormat::ParseLine(std::string_view line, THit& hit) {
  illegal_ = WordContains(line, "(illegal ") || WordContains(line, " tokenillegal ");
  // Cleared before Split, which queues the recipients from index 0; a line that is no delivery
  // then leaves nothing pending.
  recipient_count_ = next_recipient_ = 0;
  Split(line);
  hit.Clear();
  // A delivery has exactly four values: date, time, sender and recipient list.
  if (slots_.Count() < 4) return false;
  // Split has already queued the recipients here, so a date that raises must also empty the queue,
  // or later reads would give them out under the date of an earlier delivery.
  try {
    date_time_ = DateTimeOf(slots_[kBwDate], slots_[kBwTime]);
    hit.SetDateTime(date_time_);
    RequireDate(hit);
  } catch (...) {
    recipient_count_ = 0;  // an undated delivery gives none of its hits
    throw;
  }
  // Copied because the slot views the line, while later recipients' hits still need the sender.
  sender_.assign(BorderwareAddress(slots_[kMailSender]));
  // Takes the first recipient and clears the hit again, so the date and sender members must be set
  // by now.
  FillHit(hit);
  return true;
}

void TBorderwareMailFormat::Split(std::string_view line) {
  slots_.Reset(EmptyValue());
  // Recognise also accepts heads with "smtpserver:" or "scheduler["; such lines are no deliveries
  // and leave the count at 0, unless they hold all three of these marks.
  if (!WordContains(line, "router[") || !WordContains(line, "file:") ||
      !WordContains(line, "=>")) {
    return;
  }
  const std::size_t end = line.find("]: ");
  if (end == std::string_view::npos) return;
  if (!slots_.ReadHead(line.substr(0, end + 1), Input(), date_text_)) return;
  TLineCursor cursor(line.substr(end + 1));
  if (const std::size_t file = cursor.Find("file: "); file != std::string_view::npos) {
    cursor.Advance(file + 6);
  } else {
    cursor.MoveTo(line.size());
  }
  while (!cursor.AtEnd() && (cursor.Peek() < '0' || cursor.Peek() > '9')) cursor.Advance(1);
  cursor.ScanTo(' ');  // the file number
  const std::size_t arrow = cursor.Find("=>");
  slots_.Fill(kMailSender, cursor.Rest().substr(0, arrow));
  cursor.Advance(arrow);
  cursor.ScanTo('>');
  if (cursor.Peek() == ' ') cursor.Advance(1);
  const std::string_view list = cursor.Rest();
  if (!ContainsChar(list, ',')) {
    AddRecipient(list);
  } else {
    const int items = SplitFields(list, ',', items_, true);
    for (int i = 0; i < items; ++i) AddRecipient(items_[static_cast<std::size_t>(i)]);
  }
  // The list as a whole raises the count to the 4 that ParseLine asks for; the hits use the
  // separate copies made by AddRecipient.
  slots_.Fill(kMailRecipients, list);
}

void TBorderwareMailFormat::AddRecipient(std::string_view text) {
  // The vector grows but does not shrink between deliveries, so recipient_count_, not its size,
  // tells how many entries belong to this one.
  if (recipient_count_ == recipients_.size()) recipients_.emplace_back();
  recipients_[recipient_count_++].assign(BorderwareAddress(text));
}

void TBorderwareMailFormat::FillHit(THit& hit) {
  hit.Clear();
  hit.SetProtocol(kProtocolSMTP);
  hit.SetDateTime(date_time_);
  hit.SetSource(sender_);
  // A recipient that is empty after trimming still gives a hit, with the unspecified name as its
  // destination.
  if (next_recipient_ < recipient_count_ && !recipients_[next_recipient_].empty()) {
    hit.SetDestination(recipients_[next_recipient_]);
  } else {
    std::string unspecified;
    GetUnspecified(unspecified);
    hit.SetDestination(unspecified);
  }
  // The guard keeps next_recipient_ from passing the count, so Pending never goes below 0.
  if (next_recipient_ < recipient_count_) ++next_recipient_;
  hit.SetStatus(illegal_ ? kStatusFailed : kStatusSuccessful);
}
