/*
 * Turns connection teardown messages of %PIX and %ASA firewall logs into hits. ParseLine calls
 * Split, which parts the line at its "%": SplitHead finds the date and time before it,
 * SplitMessage the id, the event and, for a teardown, the sides, duration and byte count after it.
 * They share positions_, whose views hold for one line only, and position_count_, which ParseLine
 * tests before it uses the later values. The reading position passes from one ReadSide call to the
 * next and on to the tail, so their order matters.
 */
#include "loader/formats/MerivaneFormats.h"

#include <cmath>

#include "loader/LineCursors.h"
#include "loader/LoaderSupport.h"
#include "loader/formats/WordTests.h"
#include "model/hits/Hits.h"

namespace {

// Positions of the teardown message.
enum : int {
  kPixDate = 0,
  kPixTime = 1,
  kPixId = 5,
  kPixEvent = 6,
  kPixRest = 7,
  // Each port must directly follow its address: ReadSide stores the port at the address's position
  // plus 1.
  kPixLocalAddress = 8,
  kPixLocalPort = 9,
  kPixForeignAddress = 11,
  kPixForeignPort = 12,
  kPixDuration = 14,
  kPixBytes = 16,
  kPixTail = 17,
};

// The interface labels that introduce a side. Installations name their own
// interfaces too; only the generic names are known here. Besides these:
// "faddr"/"laddr" (one side each) and "dmz" (both).
constexpr struct {
  std::string_view name;  // with its ":"
  bool foreign;
  bool local;
} kPixColonLabels[] = {
    {"outside:", true, false}, {"inside:", false, true},   {"access:", true, true},
    {"test:", true, true},     {"ifc:", true, true},       {"centrale:", true, false},
    {"internet:", true, false},
};

}  // namespace

TMerivaneFormat::TMerivaneFormat() { SetSeparator("\t"); }

// What SidesNamed learned of a message: which sides it names, and where the first "faddr" and
// "laddr" stand (npos for none).
struct TMerivaneFormat::TSides {
  bool foreign = false;
  bool local = false;
  bool ifc = false;  // "ifc:": the local side is read first
  std::size_t faddr = std::string_view::npos;
  std::size_t laddr = std::string_view::npos;
};

// One walk over the rest's ":"s (a label ending in ":" occurs exactly
// where a ":" is preceded by it) and "addr"s, rather than a search a label.
TMerivaneFormat::TSides TMerivaneFormat::SidesNamed(std::string_view lower) {
  TSides sides;
  for (std::size_t colon = lower.find(':'); colon != std::string_view::npos;
       colon = lower.find(':', colon + 1)) {
    // Most ":"s of a message stand in times ("0:00:05").
    if (colon == 0 || lower[colon - 1] < 'a' || lower[colon - 1] > 'z') continue;
    // The text is compared up to and including the ":", so a label matches as an ending:
    // "outside:" marks the foreign side, and a longer name such as "lan-inside:" still marks the
    // local one.
    const std::string_view before = lower.substr(0, colon + 1);
    for (const auto& label : kPixColonLabels) {
      if (!before.ends_with(label.name)) continue;
      sides.foreign |= label.foreign;
      sides.local |= label.local;
      sides.ifc |= label.name == "ifc:";
    }
  }
  // The search starts at 1 because the letter before "addr" is read. Only the first tag of each
  // kind is kept.
  for (std::size_t addr = lower.find("addr", 1); addr != std::string_view::npos;
       addr = lower.find("addr", addr + 1)) {
    if (lower[addr - 1] == 'f' && sides.faddr == std::string_view::npos) sides.faddr = addr - 1;
    if (lower[addr - 1] == 'l' && sides.laddr == std::string_view::npos) sides.laddr = addr - 1;
  }
  const bool dmz = WordContains(lower, "dmz");
  sides.foreign |= dmz || sides.faddr != std::string_view::npos;
  sides.local |= dmz || sides.laddr != std::string_view::npos;
  return sides;
}

bool TMerivaneFormat::Recognise(std::string_view head) {
  return WordContains(head, "%PIX") || WordContains(head, "%ASA");
}

// "unresolved" counts as no value, so ReadParty falls back to the address for such a name.
bool TMerivaneFormat::IsPresent(std::string_view text) const {
  return inherited::IsPresent(text) && !AsciiEqualsIgnoreCase(text, "unresolved");
}

void TMerivaneFormat::Split(std::string_view line) {
  // The views refer to the previous line's text, so none may remain.
  positions_.fill(std::string_view());
  TLineCursor cursor(line);
  if (cursor.Peek() == '"') cursor.Advance(1);
  if (cursor.Peek() == '<') {
    cursor.ScanTo('>');  // the syslog priority
  } else {
    cursor.TakeNoCase("wtsyslog[");
  }
  const std::string_view head = cursor.ScanTo('%');
  SplitHead(head);
  SplitMessage(cursor.Rest());
}

void TMerivaneFormat::SplitHead(std::string_view head) {
  // A single part means the separator did not split the head, so the next one is tried. Blanks
  // come last because they may also stand inside a date.
  int parts = SplitFields(head, '\t', head_parts_, false);
  if (parts == 1) parts = SplitFields(head, ',', head_parts_, false);
  if (parts == 1) parts = SplitFields(head, ' ', head_parts_, false);
  const auto present = [this](std::string_view text) { return IsPresent(text); };
  head_date_.Read(std::span(head_parts_).first(static_cast<std::size_t>(parts)), EmptyValue(),
                  present, DateParser(), Input());
  positions_[kPixDate] = head_date_.Date();
  positions_[kPixTime] = head_date_.Time();
}

void TMerivaneFormat::SplitMessage(std::string_view message) {
  TLineCursor cursor(message);
  positions_[kPixId] = TakeWord(cursor);
  positions_[kPixEvent] = TakeWord(cursor);
  cursor.SkipBlanks();
  const std::string_view rest = cursor.Rest();
  positions_[kPixRest] = rest;
  // A running count of what was read, not the highest position filled. A teardown with two sides
  // and ports, a duration and bytes reaches 7 + 3 + 3 + 1 + 2 + 1 = 17.
  position_count_ = 7;
  if (!AsciiEqualsIgnoreCase(positions_[kPixEvent], "teardown")) return;

  // The labels are looked for in the lower-cased rest (a copy reused line
  // after line); the values are read from the rest at the same offsets.
  lower_.resize(rest.size());
  {
    // Branch-free, so that the compiler works on many bytes at a time.
    const auto* from = reinterpret_cast<const unsigned char*>(rest.data());
    auto* to = reinterpret_cast<unsigned char*>(lower_.data());
    for (std::size_t i = 0; i < rest.size(); ++i) {
      const unsigned char c = from[i];
      // The comparison gives 1 only for "A" to "Z", and shifted by 5 that adds 32: "T" (84)
      // becomes "t" (116). For "/" (47) the difference wraps to 238, so nothing is added.
      to[i] = static_cast<unsigned char>(c + ((static_cast<unsigned char>(c - 'A') < 26u) << 5));
    }
  }
  const std::string_view lower = lower_;
  // From here on every step reads the rest; `at` is the reading position.
  std::size_t at = 0;
  const bool dynamic = lower.starts_with("dynamic");
  // Kept for ParseLine, which chooses the hit's byte field by it.
  outbound_ = !dynamic;
  const TSides sides = SidesNamed(lower);
  const bool local_first = dynamic || sides.ifc;
  // The second call reads the other side from where the first stopped. For sides marked by
  // interface labels the order decides which address is local and which foreign.
  ReadSide(rest, sides, at, !local_first);
  ReadSide(rest, sides, at, local_first);

  TLineCursor tail(rest);
  tail.MoveTo(at);
  // Words are taken in sequence, not searched for: "duration 0:00:05 bytes 1200 TCP FINs" gives
  // "0:00:05" and "1200" and leaves "TCP FINs" as the tail. The count grows by 1 for a duration
  // and by 2 for bytes.
  if (WordContains(lower, "duration")) {
    TakeWord(tail);
    positions_[kPixDuration] = TakeWord(tail);
    ++position_count_;
  }
  if (WordContains(lower, "bytes")) {
    ++position_count_;
    TakeWord(tail);
    positions_[kPixBytes] = TakeWord(tail);
    ++position_count_;
  }
  tail.SkipBlanks();
  positions_[kPixTail] = tail.Rest();
  ++position_count_;
}

void TMerivaneFormat::ReadSide(std::string_view rest, const TSides& sides, std::size_t& at,
                               bool foreign) {
  // A side the message does not name leaves the count and the reading position untouched.
  if (!(foreign ? sides.foreign : sides.local)) return;
  ++position_count_;
  TLineCursor cursor(rest);
  // After "faddr"/"laddr" the address follows a blank; after an interface
  // label, its ":".
  if (const std::size_t tag = foreign ? sides.faddr : sides.laddr;
      tag != std::string_view::npos) {
    cursor.MoveTo(tag);
    cursor.ScanTo(' ');
  } else {
    cursor.MoveTo(at);
    cursor.ScanTo(':');
  }
  const int address_at = foreign ? kPixForeignAddress : kPixLocalAddress;
  if (cursor.Contains("/")) {
    positions_[address_at] = cursor.ScanTo('/');
    ++position_count_;
    positions_[address_at + 1] = cursor.ScanTo(' ');
    ++position_count_;
  } else {
    positions_[address_at] = cursor.ScanTo(' ');
    ++position_count_;
    positions_[address_at + 1] = std::string_view();
  }
  at = cursor.Position();
}

void TMerivaneFormat::ReadParty(std::string_view text, THit& hit, bool source) {
  static constexpr TCharSet kOpen(" (");
  static constexpr TCharSet kClose(" )");
  std::string_view name = text;
  uint32_t address;
  if (const std::size_t paren = text.find('('); paren != std::string_view::npos) {
    address = ParseIP(TrimChars(text.substr(0, paren), kOpen));
    name = TrimChars(text.substr(paren + 1), kClose);
  } else {
    address = ParseIP(text);
  }
  if (!IsPresent(name)) name = DottedAddress(address, dotted_);
  if (address == 0) address = ParseIP(name);
  if (source) {
    hit.SetSource(name);
    hit.SetSourceAddress(address);
  } else {
    hit.SetDestination(name);
    hit.SetDestinationAddress(address);
  }
}

bool TMerivaneFormat::ParseLine(std::string_view line, THit& hit) {
  Split(line);
  if (position_count_ < 6) return false;
  // The id is searched, not compared whole, because the word carries more than the number, as in
  // "ASA-6-302014:". For 302002 the event word must be "teardown" too.
  const std::string_view id = positions_[kPixId];
  const bool teardown = WordContains(id, "302014") || WordContains(id, "305012") ||
                        WordContains(id, "302016") || WordContains(id, "305010") ||
                        (WordContains(id, "302002") &&
                         AsciiEqualsIgnoreCase(positions_[kPixEvent], "teardown") &&
                         position_count_ > 7);
  if (!teardown) return false;

  hit.Clear();
  TDateTime date_time = 0;
  if (IsPresent(positions_[kPixDate]) || IsPresent(positions_[kPixTime])) {
    date_time = DateTimeOf(positions_[kPixDate], positions_[kPixTime]);
  }
  // A negative value becomes 0, so RequireDate sees it just as it sees a line without date and
  // time.
  hit.SetDateTime(date_time < 0 ? 0 : date_time);
  RequireDate(hit);

  ReadParty(positions_[kPixLocalAddress], hit, true);
  if (position_count_ > 8 && !positions_[kPixLocalPort].empty()) {
    hit.SetSourcePort(static_cast<uint16_t>(ParseIntDef(positions_[kPixLocalPort], 0)));
  }
  if (position_count_ > 10) ReadParty(positions_[kPixForeignAddress], hit, false);
  if (position_count_ > 11) {
    if (!positions_[kPixForeignPort].empty()) {
      // The destination port also decides the protocol; the full number goes to PortToProtocol,
      // while the hit keeps 16 bits.
      const int port = ParseIntDef(positions_[kPixForeignPort], 0);
      hit.SetDestinationPort(static_cast<uint16_t>(port));
      hit.SetProtocol(static_cast<uint8_t>(PortToProtocol(port)));
    } else {
      hit.SetProtocol(kProtocolUnknown);
    }
  }
  if (position_count_ > 13) {
    // ParseTime gives a fraction of a day, which is scaled to milliseconds: "0:00:05" is 5/86400
    // of a day and gives 5000. An empty duration stays 0.
    hit.SetDuration(0);
    if (!positions_[kPixDuration].empty()) {
      // "NP" and other words are no time: ParseTime raises for the line.
      hit.SetDuration(
          static_cast<uint32_t>(std::lround(ParseTime(positions_[kPixDuration]) * 86400000.0)));
    }
  }
  if (position_count_ > 15 && !positions_[kPixBytes].empty()) {
    const auto bytes = static_cast<uint32_t>(ParseIntDef(positions_[kPixBytes], 0));
    // The message has one byte count, so one field is set: bytes out for a "dynamic" teardown,
    // bytes in for others.
    outbound_ ? hit.SetBytesIn(bytes) : hit.SetBytesOut(bytes);
  }
  return true;
}
