/*
 * Reads two families of router log lines into one set of columns and builds hits from them. In
 * both formats ParseLine calls Split first, which clears the columns and fills them by moving a
 * cursor from marker to marker; fewer than five columns refuse the line. The sides are then filled
 * by a shared helper, whose returned port helps to choose the protocol. Columns are views into the
 * line or into the rebuilt date, so they must be used before either changes.
 */
#include "loader/formats/NetgearFormats.h"

#include <bit>
#include <cstddef>

#include "loader/LineCursors.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"

namespace {

using TNgColumn = TNetgearColumns;

// Whether `first` occurs before `second` from the cursor on (or occurs
// while `second` does not).
bool NetgearComesBefore(const TLineCursor& cursor, char first, char second) {
  // A missing `second` gives npos, the largest value, so the comparison also holds when only
  // `first` occurs.
  const std::size_t a = cursor.Find(first);
  return a != std::string_view::npos && a < cursor.Find(second);
}

void NetgearSkipOneBlank(TLineCursor& cursor) {
  if (cursor.Peek() == ' ') cursor.Advance(1);
}

// The last `count` blank-separated words of `text` (empty words dropped),
// last word first; answers how many there were, at most `count`.
int NetgearLastWords(std::string_view text, std::string_view* words, int count) {
  int found = 0;
  std::size_t end = text.size();
  while (found < count && end > 0) {
    while (end > 0 && text[end - 1] == ' ') --end;
    if (end == 0) break;
    std::size_t start = end;
    while (start > 0 && text[start - 1] != ' ') --start;
    // The words are views into `text`, not copies, and stay usable only as long as it does.
    words[found++] = text.substr(start, end - start);
    end = start;
  }
  return found;
}

// The last part of `text` at tabs that is not empty.
std::string_view NetgearLastTabPart(std::string_view text, bool& several) {
  several = false;
  std::size_t end = text.size();
  while (end > 0 && text[end - 1] == '\t') --end;
  // The search starts before any trailing tabs, so it finds the tab in front of the last part that
  // has text. The test for `end` being 0 keeps the subtraction from wrapping round on an empty or
  // all-tab text.
  const std::size_t tab = text.rfind('\t', end == 0 ? 0 : end - 1);
  if (tab == std::string_view::npos || end == 0) return text.substr(0, end);
  // Tabs that merely lead the text do not make several parts: some other character must stand
  // before the last tab. In "Fri,<tab>2003 Oct 17" the text starts at 0 and the tab is at 4, so
  // the part after the tab is returned.
  several = text.find_first_not_of('\t') < tab;
  return several ? text.substr(tab + 1, end - tab - 1) : text.substr(0, end);
}

// The hit's sides from the columns, filled alike by both layouts; answers
// the site's port.
int NetgearFillSides(TTextFormat& format, const TNetgearColumns& columns, THit& hit) {
  hit.SetSource(columns[TNgColumn::kUser]);
  hit.SetSourceAddress(format.ParseIP(columns[TNgColumn::kUserIP]));
  hit.SetSourcePort(static_cast<uint16_t>(format.ParseIntDef(columns[TNgColumn::kUserPort], 0)));
  hit.SetDestination(columns[TNgColumn::kSite]);
  hit.SetDestinationAddress(format.ParseIP(columns[TNgColumn::kSiteIP]));
  // The port is returned as parsed, before it is narrowed to 16 bits for the hit.
  const int site_port = format.ParseIntDef(columns[TNgColumn::kSitePort], 0);
  hit.SetDestinationPort(static_cast<uint16_t>(site_port));
  return site_port;
}

}  // namespace

// --- TNetgearColumns -------------------------------------------------------------

void TNetgearColumns::Clear(std::string_view marker) {
  // The marker is kept as a view, so its text must outlive its use in the columns.
  for (std::string_view& column : columns_) column = marker;
  found_ = 0;
}

// A column counts as found even when `text` is empty. Setting it again replaces the text but not
// the count, since its bit is already on. User and user address together set bits 2 and 3, which
// adds two to the count.
void TNetgearColumns::Set(int first, std::string_view text, int second) {
  columns_[static_cast<std::size_t>(first)] = text;
  found_ |= 1u << first;
  if (second >= 0) {
    columns_[static_cast<std::size_t>(second)] = text;
    found_ |= 1u << second;
  }
}

int TNetgearColumns::Count() const { return std::popcount(found_); }

// --- TNetgearFormat --------------------------------------------------------------

void TNetgearFormat::Split(std::string_view line) {
  // Without this, columns of the previous line would remain where this line has none. A line with
  // none of the markers below keeps a count of zero and gives no hit.
  columns_.Clear(EmptyValue());
  if (line.find("Source") != std::string_view::npos) {
    SplitSourceLine(line);
  } else if (line.find("Dest IP :") != std::string_view::npos ||
             line.find("SIP:") != std::string_view::npos) {
    SplitAddressLine(line);
  }
}

bool TNetgearFormat::ReadDatePart(std::string_view part) {
  bool several = false;
  const std::string_view date = NetgearLastTabPart(part, several);
  // Last word first: a zone or weekday word, the time, the day, the month
  // name and the year.
  std::string_view words[5];
  // For "Fri, 2003 Oct 17 10:15:22 (GMT-0800)" the words are the zone, "10:15:22", "17", "Oct" and
  // "2003"; the weekday is a sixth word and is left out. The whole part is used unless tabs split
  // it.
  if (NetgearLastWords(several ? date : part, words, 5) < 5) return false;
  const int month = MonthAbbrevToNumber(words[3]);
  date_text_.assign(words[4]);
  date_text_ += '/';
  // The month is written without a leading zero: October gives "1" and "0", March just "3", so the
  // result reads "2003/10/17" or "2003/3/17".
  if (month >= 10) date_text_ += '1';
  date_text_ += static_cast<char>('0' + month % 10);
  date_text_ += '/';
  date_text_ += words[2];
  // The column is a view into the member string, so it may be set only once the text is complete:
  // a later append could move the characters.
  columns_.Set(TNgColumn::kDate, date_text_);
  columns_.Set(TNgColumn::kTime, words[1]);
  return true;
}

void TNetgearFormat::ReadPortAndProtocol(TLineCursor& cursor, int port_column) {
  if (NetgearComesBefore(cursor, '[', ' ')) {
    columns_.Set(port_column, cursor.ScanTo('['));
    columns_.Set(TNgColumn::kProtocol, cursor.ScanTo(']'));
  } else {
    columns_.Set(port_column, cursor.ScanTo(' '));
  }
}

void TNetgearFormat::SplitSourceLine(std::string_view line) {
  if (line.starts_with(' ')) line.remove_prefix(1);
  // The date part ends with its ")", and the cursor starts after the blank that follows. Without
  // this pair, or with too few date words, no column is set.
  const std::size_t close = line.find(") ");
  if (close == std::string_view::npos || !ReadDatePart(line.substr(0, close + 1))) return;
  TLineCursor cursor(line.substr(close + 2));
  if (!cursor.SkipPast("Source")) return;
  if (NetgearComesBefore(cursor, '<', ',')) {
    // The same text serves as name and address. When "<" comes before the comma, the text ends
    // there and the rest up to the comma is skipped.
    columns_.Set(TNgColumn::kUser, cursor.ScanTo('<'), TNgColumn::kUserIP);
    if (!cursor.SkipAfter(",")) return;
  } else {
    columns_.Set(TNgColumn::kUser, cursor.ScanTo(','), TNgColumn::kUserIP);
  }
  // With this port the line has date, time, user, user address and user port: five columns, enough
  // for a hit even if the destination is missing.
  ReadPortAndProtocol(cursor, TNgColumn::kUserPort);
  if (!cursor.SkipPast("Destination")) return;
  columns_.Set(TNgColumn::kSite, cursor.ScanTo(','), TNgColumn::kSiteIP);
  ReadPortAndProtocol(cursor, TNgColumn::kSitePort);
}

void TNetgearFormat::SplitAddressLine(std::string_view line) {
  TLineCursor cursor(line);
  // Date and time may be parted by a blank or a tab; whichever comes first ends the date.
  columns_.Set(TNgColumn::kDate, cursor.ScanTo(NetgearComesBefore(cursor, ' ', '\t') ? ' ' : '\t'));
  columns_.Set(TNgColumn::kTime, cursor.ScanTo('\t'));
  if (!cursor.SkipAfter("]:")) return;
  const bool dest_ip = cursor.Contains("Dest IP :");
  if (!dest_ip && !cursor.Contains("SIP:")) {
    // Only date, time and protocol are set here, three columns, so ParseLine refuses the line.
    columns_.Set(TNgColumn::kProtocol, cursor.Rest());
    return;
  }
  // "TCP(1028,80)" gives protocol "TCP", user port 1028 and site port 80; "UDP," gives the
  // protocol alone, and its ports come later with the addresses. Brackets without a comma inside
  // set no port.
  if (NetgearComesBefore(cursor, '(', ',')) {
    columns_.Set(TNgColumn::kProtocol, cursor.ScanTo('('));
    if (NetgearComesBefore(cursor, ',', ')')) {
      columns_.Set(TNgColumn::kUserPort, cursor.ScanTo(','));
      columns_.Set(TNgColumn::kSitePort, cursor.ScanTo(')'));
    }
  } else {
    columns_.Set(TNgColumn::kProtocol, cursor.ScanTo(','));
  }
  // This layout names the destination before the source, and the source runs to the end of the
  // line. The two blanks in "Src IP  :" are part of the marker.
  if (dest_ip) {
    if (!cursor.SkipAfter("Dest IP :")) return;
    columns_.Set(TNgColumn::kSite, cursor.ScanTo(','), TNgColumn::kSiteIP);
    if (!cursor.SkipAfter("Src IP  :")) return;
    columns_.Set(TNgColumn::kUser, cursor.Rest(), TNgColumn::kUserIP);
    return;
  }
  if (!cursor.SkipAfter("SIP:")) return;
  columns_.Set(TNgColumn::kUser, cursor.ScanTo(':'), TNgColumn::kUserIP);
  cursor.Advance(1);
  columns_.Set(TNgColumn::kUserPort, cursor.ScanTo(','));
  if (!cursor.SkipAfter("DIP:")) return;
  columns_.Set(TNgColumn::kSite, cursor.ScanTo(':'), TNgColumn::kSiteIP);
  cursor.Advance(1);
  columns_.Set(TNgColumn::kSitePort, cursor.ScanTo(','));
}

bool TNetgearFormat::IsBlockedLine(std::string_view line) const {
  // The last entry first, as the list is shown.
  for (auto text = block_texts_.rbegin(); text != block_texts_.rend(); ++text) {
    // An empty text is found in every string, so an empty list entry would otherwise block every
    // line.
    if (!text->empty() && line.find(*text) != std::string_view::npos) return true;
  }
  return false;
}

bool TNetgearFormat::ParseLine(std::string_view line, THit& hit) {
  const bool blocked = blocking_ && IsBlockedLine(line);
  Split(line);
  if (columns_.Count() < 5) return false;
  hit.Clear();
  hit.SetDateTime(DateTimeOf(columns_[TNgColumn::kDate], columns_[TNgColumn::kTime]));
  RequireDate(hit);
  const int site_port = NetgearFillSides(*this, columns_, hit);
  int protocol = ProtocolFromText(columns_[TNgColumn::kProtocol]);
  // The protocol named in the line takes precedence; the site's port decides only when that text
  // is not recognised.
  if (protocol == kProtocolUnknown) protocol = PortToProtocol(site_port);
  hit.SetProtocol(static_cast<uint8_t>(protocol));
  FixUpSide(hit, true);
  FixUpSide(hit, false);
  hit.SetStatus(blocked ? kStatusBlocked : kStatusSuccessful);
  return true;
}

// --- TNetgear2Format -------------------------------------------------------------

bool TNetgear2Format::Recognise(std::string_view head) {
  return BeginsWithText(head, "From:") || BeginsWithText(head, "Von:") ||
         head.find("Source:") != std::string_view::npos;
}

void TNetgear2Format::Split(std::string_view line) {
  columns_.Clear(EmptyValue());
  // Reset before the early returns below, so that a line cut short does not inherit the previous
  // line's result.
  blocked_ = false;
  TLineCursor cursor(line);
  // The first comma is the one after the weekday, as in "[Fri, 2003-10-17 10:15:22]"; the date
  // starts after the next blank.
  if (!cursor.SkipAfter(",") || !cursor.Contains("Source")) return;
  if (!cursor.SkipAfter(" ")) return;
  columns_.Set(TNgColumn::kDate, cursor.ScanTo(' '));
  columns_.Set(TNgColumn::kTime, cursor.ScanTo(' '));
  const bool url = line.find("Attempt to access URl") != std::string_view::npos;
  blocked_ = url || line.find("connection dropped") != std::string_view::npos;
  // A blank directly after "Source:" marks the layout with ports behind "Src" and "Dst". Otherwise
  // address and port follow each other, separated by commas.
  if (!cursor.Contains("Source: ")) {
    if (!cursor.SkipPast("Source")) return;
    columns_.Set(TNgColumn::kUser, cursor.ScanTo(','), TNgColumn::kUserIP);
    NetgearSkipOneBlank(cursor);
    columns_.Set(TNgColumn::kUserPort, cursor.ScanTo(','));
    if (!cursor.SkipPast("Destination")) return;
    columns_.Set(TNgColumn::kSite, cursor.ScanTo(','), TNgColumn::kSiteIP);
    NetgearSkipOneBlank(cursor);
    columns_.Set(TNgColumn::kSitePort, cursor.ScanTo(','));
    return;
  }
  if (!cursor.SkipPast("Source:")) return;
  columns_.Set(TNgColumn::kUser, cursor.ScanTo(' '), TNgColumn::kUserIP);
  NetgearSkipOneBlank(cursor);
  if (!cursor.SkipPast("Destination:")) return;
  columns_.Set(TNgColumn::kSite, cursor.ScanTo(' '), TNgColumn::kSiteIP);
  NetgearSkipOneBlank(cursor);
  if (url) {
    if (!cursor.SkipAfter(":")) return;
    // Replaces only the site's name by the text up to "<"; the address column keeps what was read
    // after "Destination:".
    columns_.Set(TNgColumn::kSite, cursor.ScanTo('<'));
  }
  // Date, time and both sides already make six columns, so a line without the port markers still
  // gives a hit, with ports read as missing.
  if (!cursor.SkipPast("Src")) return;
  columns_.Set(TNgColumn::kUserPort, cursor.ScanTo(' '));
  if (!cursor.SkipPast("Dst")) return;
  columns_.Set(TNgColumn::kSitePort, cursor.ScanTo(' '));
}

bool TNetgear2Format::ParseLine(std::string_view line, THit& hit) {
  Split(line);
  if (columns_.Count() < 5) return false;
  hit.Clear();
  // Split ends the time at a blank, so it still carries the closing bracket, as in "10:15:22]"; it
  // must go before the time is read.
  std::string_view time = columns_[TNgColumn::kTime];
  while (!time.empty() && time.front() == ']') time.remove_prefix(1);
  while (!time.empty() && time.back() == ']') time.remove_suffix(1);
  hit.SetDateTime(DateTimeOf(columns_[TNgColumn::kDate], time));
  RequireDate(hit);
  const int site_port = NetgearFillSides(*this, columns_, hit);
  hit.SetProtocol(static_cast<uint8_t>(PortToProtocol(site_port)));
  FixUpSide(hit, true);
  FixUpSide(hit, false);
  hit.SetStatus(blocked_ ? kStatusBlocked : kStatusSuccessful);
  return true;
}
