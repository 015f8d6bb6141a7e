// The Astaro web proxy's Squid logs and the SMTP engine's lines; the v7
// gateway's name=value lines are read in AstaroFormats_Security7.cpp.

#include "loader/formats/AstaroFormats.h"

#include <algorithm>

#include "loader/LineCursors.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"

namespace {

bool AstaroContains(std::string_view text, std::string_view word) {
  return text.find(word) != std::string_view::npos;
}

}  // namespace

// --- TAstaroWithSyslogFormat -------------------------------------------------------

bool TAstaroWithSyslogFormat::Recognise(std::string_view head) {
  // Heads holding "pid" are left to the SMTP engine's format, which is registered after this one:
  // its "]: " contains ": " and would pass the first test here.
  const bool prefixed = AstaroContains(head, ": ") || head.find(':') == 4;
  return prefixed && !AstaroContains(head, "pid");
}

bool TAstaroWithSyslogFormat::ParseLine(std::string_view line, THit& hit) {
  const std::size_t mark = line.find("]: ");
  if (mark == std::string_view::npos) return false;
  // The tag runs from the last blank before the mark, so "host squid_access[812]: 10" gives
  // "squid_access[812"; with no blank it starts at the line's first byte.
  const std::size_t word = line.find_last_of(" \t", mark);
  const std::size_t start = word == std::string_view::npos ? 0 : word + 1;
  const std::string_view tag = line.substr(start, mark - start);
  if (!BeginsWithText(tag, "squid_access")) return false;
  return inherited::ParseLine(line.substr(mark + 2), hit);
}

// --- TAstaroSMTPFormat -------------------------------------------------------------

TAstaroSMTPFormat::TAstaroSMTPFormat() : table_(MakeRef<Astaro::TSMTPTable>()) {}

bool TAstaroSMTPFormat::Recognise(std::string_view head) {
  return AstaroContains(head, "]: ") && AstaroContains(head, "pid");
}

// Waiting recipients go out before another line is read, since ParseLine clears the pending list
// when it reaches the next message. A fresh hit is its message's first recipient; if more were
// queued, the hit and its byte count are held for them.
bool TAstaroSMTPFormat::ReadHitCounted(THit& hit, int64_t& bytes) {
  if (pending_.Next(hit, bytes)) return true;
  const bool given = inherited::ReadHitCounted(hit, bytes);
  if (given && pending_.HasPending()) pending_.HoldAfterFirst(hit, bytes);
  return given;
}

// Without the pending test, a caller stopping at the end of the input would lose the remaining
// recipients of the last message.
bool TAstaroSMTPFormat::More() { return pending_.HasPending() || inherited::More(); }

void TAstaroSMTPFormat::Split(std::string_view line) {
  accepted_ = true;
  // The fields are views kept between lines, so all seven are emptied first; a part this line
  // lacks, such as "S=", then reads as empty instead of showing the previous line's text.
  const auto positions = GetFields().first(7);
  std::fill(positions.begin(), positions.end(), std::string_view());
  SetFieldCount(0);
  if (line.starts_with(' ')) line.remove_prefix(1);
  TLineCursor cursor(line);
  const std::size_t first = cursor.Find(' ');
  // Date and time are two words, so the second blank ends them: "2005-03-01 10:20:30 H=mx" gives
  // the first 19 characters, and the cursor starts at "H". With fewer than two blanks the whole
  // line becomes the date and the cursor stands at the end.
  const std::size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
  positions[0] = line.substr(0, second);
  cursor.MoveTo(second == std::string_view::npos ? line.size() : second + 1);
  if (cursor.Peek() == 'H') {
    // A rejection: "H=host [address]:port ... <sender> ... <recipient>". The
    // host may be followed by its greeting name, so the address is the
    // bracket after it.
    cursor.ScanTo(' ');
    cursor.SkipPast("[");
    positions[1] = cursor.ScanTo(']');
    cursor.SkipPast(":");
    positions[2] = cursor.ScanTo(' ');
    cursor.SkipPast("<");
    positions[3] = cursor.ScanTo('>');
    cursor.SkipPast("<");
    positions[4] = cursor.ScanTo('>');
    accepted_ = false;
    SetFieldCount(7);
  } else if (cursor.Contains(" <= ")) {
    positions[4] = "<UNKNOWN>";
    // Find counts from the cursor, hence the added position; 4 is the length of " <= ", which
    // leaves the cursor on the sender.
    cursor.MoveTo(cursor.Position() + cursor.Find(" <= ") + 4);
    positions[3] = cursor.ScanTo(' ');
    cursor.SkipPast("[");
    positions[1] = cursor.ScanTo(']');
    cursor.SkipPast(":");
    positions[2] = cursor.ScanTo(' ');
    if (cursor.Contains("S=")) {
      cursor.MoveTo(cursor.Position() + cursor.Find("S=") + 2);
      positions[5] = cursor.ScanTo(' ');
    }
    SetFieldCount(7);
  }
}

bool TAstaroSMTPFormat::IsValid() { return FieldCount() == 7; }

// Looks the process up before making room, so a further recipient of an open process neither drops
// another process nor enters the order a second time.
Astaro::TSMTPItem& TAstaroSMTPFormat::ItemOf(std::string_view process) {
  if (auto* found = static_cast<Astaro::TSMTPItem*>(table_->Find(process))) return *found;
  // Processes deleted on arrival are not taken out of the order list here, so it is given a test
  // for whether a key still has an item.
  arrivals_.MakeRoom(
      capacity_, [this] { return table_->Count(); },
      [this](const std::string& key) { return table_->Find(key) != nullptr; },
      [this](const std::string& oldest) {
        Warning("Recipients of SMTP process '" + oldest + "' dropped unfinished: more than " +
                    std::to_string(capacity_) + " processes were open",
                2);
        table_->Delete(oldest);
      });
  arrivals_.Opened(process);
  return *static_cast<Astaro::TSMTPItem*>(table_->Force(process));
}

void TAstaroSMTPFormat::Verify(Astaro::TSMTPItem& item, std::string_view rest) {
  TLineCursor cursor(rest);
  if (!cursor.SkipPast(" R=")) return;  // also passes the "<" after it
  const std::string_view recipient = cursor.ScanTo('>');
  std::vector<std::string>& recipients = item.Recipients();
  // The recipient after the first 1000 is dropped with a warning and the process stays open, so
  // its arrival still gives hits for those kept. Duplicates are not filtered: an address verified
  // twice gives two hits.
  if (recipients.size() >= kMaxRecipients) {
    Warning("Recipient '" + std::string(recipient) + "' of SMTP process '" + item.Name() +
                "' passed over: more than " + std::to_string(kMaxRecipients) +
                " recipients were verified",
            2);
    return;
  }
  recipients.emplace_back(recipient);
}

void TAstaroSMTPFormat::ForgetRefused(Astaro::TSMTPItem& item, std::string_view recipient) {
  std::vector<std::string>& recipients = item.Recipients();
  // Only the first match goes, so an address verified twice and refused once still gets one hit on
  // arrival.
  const auto refused =
      std::find_if(recipients.begin(), recipients.end(),
                   [&](const std::string& verified) { return EqualsText(verified, recipient); });
  if (refused != recipients.end()) recipients.erase(refused);
}

// Needs a line that Split has just accepted, as it reads the fields and accepted_ from there. A
// port or size that is missing or not a number becomes 0.
void TAstaroSMTPFormat::GiveMessage(std::string_view process, THit& hit) {
  hit.SetDateTime(DateToDateTime(Field(0)));
  RequireDate(hit);
  hit.SetSource(Field(3));
  hit.SetSourceAddress(ParseIP(Field(1)));
  hit.SetSourcePort(static_cast<uint16_t>(ParseIntDef(Field(2), 0)));
  hit.SetBytesOut(static_cast<uint32_t>(ParseIntDef(Field(5), 0)));
  hit.SetStatus(accepted_ ? kStatusSuccessful : kStatusBlocked);
  auto* item = static_cast<Astaro::TSMTPItem*>(table_->Find(process));
  pending_.Clear();
  if (!accepted_) {
    // A rejection is a hit of its own: the recipients verified under the
    // process wait for its arrival line, less the one refused here.
    hit.SetDestination(Field(4));
    if (item) ForgetRefused(*item, Field(4));
    return;
  }
  if (item && !item->Recipients().empty()) {
    // A hit per recipient verified under the process, the first here.
    const std::vector<std::string>& recipients = item->Recipients();
    hit.SetDestination(recipients.front());
    for (std::size_t i = 1; i < recipients.size(); ++i) pending_.Add(recipients[i]);
  } else {
    hit.SetDestination({});
  }
  // Deleted last, because the recipients read above live in the item. Leaving it would add these
  // recipients to a later message under the same process number.
  if (item) table_->Delete(process);
}

bool TAstaroSMTPFormat::ParseLine(std::string_view line, THit& hit) {
  hit.Clear();
  hit.SetProtocol(kProtocolSMTP);
  const std::size_t open = line.find('[');
  if (open == std::string_view::npos) return false;
  const std::size_t close = line.find(']', open + 1);
  if (close == std::string_view::npos) return false;
  const std::string_view process = line.substr(open + 1, close - open - 1);
  // Skips "]" and ":" and leaves the blank, which Split removes. The limit matters for a line
  // ending in "]": for "x [12]" close + 2 is 7 but the size is 6, and substr throws beyond the
  // size.
  const std::string_view rest = line.substr(std::min(close + 2, line.size()));
  // Both rejections and arrivals are expected to carry " H=". Another line with it, such as a
  // delivery, leaves Split's count at 0 and gives no hit.
  if (AstaroContains(rest, " H=")) {
    Split(rest);
    if (!IsValid()) return false;
    GiveMessage(process, hit);
    return true;
  }
  if (AstaroContains(rest, " Verifying recipient address")) Verify(ItemOf(process), rest);
  return false;
}
