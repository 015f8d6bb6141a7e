#include "loader/formats/MerivaneFormats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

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
  kPixLocalAddress = 8,
  kPixLocalPort = 9,
  kPixForeignAddress = 11,
  kPixForeignPort = 12,
  kPixDuration = 14,
  kPixBytes = 16,
  kPixTail = 17,
};

// The interface labels that introduce each side, the common ones first.
// Installations name their own interfaces too; only the generic names are
// known here.
constexpr std::string_view kPixForeignLabels[] = {"outside:", "faddr", "access:",  "test:",
                                                  "dmz",      "ifc:",  "centrale:", "internet:"};
constexpr std::string_view kPixLocalLabels[] = {"inside:", "laddr", "access:",
                                                "test:",   "dmz",   "ifc:"};

template <std::size_t N>
bool PixNamesAny(std::string_view lower, const std::string_view (&labels)[N]) {
  for (const std::string_view label : labels) {
    if (WordContains(lower, label)) return true;
  }
  return false;
}

}  // namespace

TMerivaneFormat::TMerivaneFormat() { SetSeparator("\t"); }

bool TMerivaneFormat::Recognise(std::string_view head) {
  return WordContains(head, "%PIX") || WordContains(head, "%ASA");
}

bool TMerivaneFormat::IsPresent(std::string_view text) const {
  return inherited::IsPresent(text) && !AsciiEqualsIgnoreCase(text, "unresolved");
}

void TMerivaneFormat::Split(std::string_view line) {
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
  position_count_ = 7;
  if (!AsciiEqualsIgnoreCase(positions_[kPixEvent], "teardown")) return;

  // The labels are looked for in the lower-cased rest (a copy reused line
  // after line); the values are read from the rest at the same offsets.
  lower_.resize(rest.size());
  std::transform(rest.begin(), rest.end(), lower_.begin(), AsciiLower);
  const std::string_view lower = lower_;
  // From here on every step reads the rest; `at` is the reading position.
  std::size_t at = 0;
  const bool dynamic = lower.starts_with("dynamic");
  outbound_ = !dynamic;
  const bool local_first = dynamic || WordContains(lower, "ifc:");
  ReadSide(rest, lower, at, !local_first);
  ReadSide(rest, lower, at, local_first);

  TLineCursor tail(rest);
  tail.MoveTo(at);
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

void TMerivaneFormat::ReadSide(std::string_view rest, std::string_view lower, std::size_t& at,
                               bool foreign) {
  if (foreign ? !PixNamesAny(lower, kPixForeignLabels) : !PixNamesAny(lower, kPixLocalLabels)) {
    return;
  }
  ++position_count_;
  TLineCursor cursor(rest);
  // After "faddr"/"laddr" the address follows a blank; after an interface
  // label, its ":".
  if (const std::size_t tag = lower.find(foreign ? "faddr" : "laddr");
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
  if (!IsPresent(name)) {
    const int length = std::snprintf(dotted_, sizeof dotted_, "%u.%u.%u.%u", address >> 24,
                                     (address >> 16) & 0xFF, (address >> 8) & 0xFF, address & 0xFF);
    name = std::string_view(dotted_, static_cast<std::size_t>(length));
  }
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
  hit.SetDateTime(date_time < 0 ? 0 : date_time);
  RequireDate(hit);

  ReadParty(positions_[kPixLocalAddress], hit, true);
  if (position_count_ > 8 && !positions_[kPixLocalPort].empty()) {
    hit.SetSourcePort(static_cast<uint16_t>(ParseIntDef(positions_[kPixLocalPort], 0)));
  }
  if (position_count_ > 10) ReadParty(positions_[kPixForeignAddress], hit, false);
  if (position_count_ > 11) {
    if (!positions_[kPixForeignPort].empty()) {
      const int port = ParseIntDef(positions_[kPixForeignPort], 0);
      hit.SetDestinationPort(static_cast<uint16_t>(port));
      hit.SetProtocol(static_cast<uint8_t>(PortToProtocol(port)));
    } else {
      hit.SetProtocol(kProtocolUnknown);
    }
  }
  if (position_count_ > 13) {
    hit.SetDuration(0);
    if (!positions_[kPixDuration].empty()) {
      // "NP" and other words are no time: ParseTime raises for the line.
      hit.SetDuration(
          static_cast<uint32_t>(std::lround(ParseTime(positions_[kPixDuration]) * 86400000.0)));
    }
  }
  if (position_count_ > 15 && !positions_[kPixBytes].empty()) {
    const auto bytes = static_cast<uint32_t>(ParseIntDef(positions_[kPixBytes], 0));
    outbound_ ? hit.SetBytesIn(bytes) : hit.SetBytesOut(bytes);
  }
  return true;
}
