#include "loader/formats/CiscoFormats.h"

#include <algorithm>
#include <charconv>
#include <span>

#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvNetworks.h"
#include "foundation/support/Locales.h"
#include "loader/DateParsers.h"
#include "loader/LineCursors.h"
#include "loader/LoaderSupport.h"
#include "loader/SyslogDates.h"
#include "model/hits/Hits.h"
#include "model/loaders/DateTimeSupport.h"

namespace {

using A = TIndexAttribute;
// The characters that end a word, a user or a site in a message.
constexpr TCharStops kCiscoWordEnds(" \t\b");
constexpr TCharStops kCiscoUserEnds(" \t\b(@");
constexpr TCharStops kCiscoSiteEnds(" \t\b(:");

char CiscoLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// ASCII case only: identifiers, labels and month names are ASCII.
bool CiscoEqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (CiscoLower(a[i]) != CiscoLower(b[i])) return false;
  }
  return true;
}

bool CiscoBeginsNoCase(std::string_view text, std::string_view start) {
  return text.size() >= start.size() && CiscoEqualsNoCase(text.substr(0, start.size()), start);
}

bool CiscoIsDigit(char c) { return c >= '0' && c <= '9'; }
bool CiscoIsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// "Jan" to "Dec" (any case) as 1 to 12, else 0; only three letters can be one.
int CiscoMonth(std::string_view text) {
  return text.size() == 3 && CiscoIsLetter(text.front()) ? MonthAbbrevToNumber(text) : 0;
}

// One of a few characters; a plain loop, as the library's set search asks
// memchr once per character of the text.
bool CiscoIsOneOf(char c, std::string_view chars) {
  for (const char one : chars) {
    if (c == one) return true;
  }
  return false;
}

std::string_view CiscoTrim(std::string_view text, std::string_view chars) {
  while (!text.empty() && CiscoIsOneOf(text.front(), chars)) text.remove_prefix(1);
  while (!text.empty() && CiscoIsOneOf(text.back(), chars)) text.remove_suffix(1);
  return text;
}

bool CiscoHasEither(std::string_view text, char a, char b) {
  for (const char c : text) {
    if (c == a || c == b) return true;
  }
  return false;
}

void CiscoAppendNumber(std::string& text, int value) {
  char digits[12];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  text.append(digits, end);
}

// The element `index` of the first `count` entries of a split; empty past
// them, so a line short of a word reads that word empty.
std::string_view CiscoWord(std::span<const std::string_view> words, int count, int index) {
  return index < count ? words[index] : std::string_view();
}

}  // namespace

// --- TCiscoIOSFormat ---------------------------------------------------------------------

bool TCiscoIOSFormat::Recognise(std::string_view head) {
  static constexpr std::string_view kIdentifiers[] = {
      "FW-3-HTTP_JAVA_BLOCK", "FW-6-SESS_AUDIT_TRAIL", "SEC-6-IPACCESSLOGDP",
      "SEC-6-IPACCESSLOGP",   "LINEPROTO-5-UPDOWN",    "SYS-5-CONFIG_I",
      "ISDN-6-CONNECT",       "ISDN-6-DISCONNECT",     "LINK-3-UPDOWN"};
  return std::any_of(std::begin(kIdentifiers), std::end(kIdentifiers),
                     [head](std::string_view id) { return head.find(id) != head.npos; });
}

void TCiscoIOSFormat::Split(std::string_view line) {
  blocked_ = false;
  reached_ = 0;
  for (int field = 1; field <= 11; ++field) Put(field, {});
  const std::size_t percent = line.find('%');
  ReadDate(line.substr(0, percent));
  ReadMessage(percent == line.npos ? std::string_view() : line.substr(percent + 1));
  SetFieldCount(std::min(reached_ + 1, 11));
}

void TCiscoIOSFormat::ReadDate(std::string_view prefix) {
  Put(1, Field(-1));
  Put(2, Field(-1));
  const int count = SplitFields(prefix, '\t', columns_, false);
  reached_ = 2;
  if (count < 2) return;
  date_text_.clear();
  // The device's own stamp may stand in any column; the first column
  // dates the line only when no column had one.
  for (int i = count - 1; i >= 0; --i) {
    const std::string_view column = columns_[i];
    if (column.find('*') != column.npos) {
      // "000123: *Mar  1 00:12:34.567:": a sequence number, then the stamp.
      const std::span<std::string_view> words = std::span(columns_).subspan(count);
      const int n = SplitFields(column, ' ', words, false);
      if (n < 2) continue;
      const int month = CiscoMonth(CiscoTrim(words[1], "*"));
      const std::string_view day = CiscoWord(words, n, 2);
      date_text_.clear();
      CiscoAppendNumber(date_text_, SyslogYearOf(month, ParseIntDef(day, 0), Input()));
      date_text_ += '/';
      CiscoAppendNumber(date_text_, month);
      date_text_ += '/';
      date_text_ += day;
      Put(1, date_text_);
      Put(2, CiscoTrim(CiscoWord(words, n, 3), ":"));
    } else if (i == 0 && date_text_.empty()) {
      if (column.find(':') == column.npos) {
        Put(1, columns_[0]);
        Put(2, columns_[1]);
      } else {
        const std::span<std::string_view> words = std::span(columns_).subspan(count);
        if (SplitFields(column, ' ', words, false) > 1) {
          Put(1, words[0]);
          Put(2, words[1]);
        }
      }
    }
  }
}

void TCiscoIOSFormat::ReadMessage(std::string_view message) {
  TLineCursor cursor(message);
  Put(3, cursor.ScanTo(':'));
  Reach(3);
  const std::string_view id = Get(3);
  if (CiscoEqualsNoCase(id, "FW-6-SESS_AUDIT_TRAIL")) {
    ReadAuditTrail(cursor);
  } else if (CiscoEqualsNoCase(id, "FW-3-HTTP_JAVA_BLOCK")) {
    ReadJavaBlock(cursor);
  } else if (CiscoEqualsNoCase(id, "SEC-6-IPACCESSLOGDP")) {
    ReadAccessListIcmp(cursor);
  } else if (CiscoEqualsNoCase(id, "SEC-6-IPACCESSLOGP")) {
    ReadAccessListPorts(cursor);
  }
}

// "tcp session initiator (a:p) sent n bytes -- responder (b:q) sent m bytes"
void TCiscoIOSFormat::ReadAuditTrail(TLineCursor& cursor) {
  cursor.SkipBlanks();
  cursor.SkipPast("initiator ");
  Reach(4);
  const std::string_view initiator = cursor.ScanTo(':');
  Put(4, initiator);
  Put(5, initiator);
  Reach(5);
  Put(6, cursor.ScanTo(')'));
  cursor.SkipBlanks();
  cursor.SkipPast("sent");
  Reach(6);
  Put(7, cursor.ScanToAny(kCiscoUserEnds));
  cursor.SkipPast("responder ");
  Reach(8);
  const std::string_view responder = cursor.ScanTo(':');
  Put(8, responder);
  Put(9, responder);
  Reach(9);
  Put(10, cursor.ScanTo(')'));
  cursor.SkipPast("sent");
  Reach(10);
  Put(11, cursor.ScanTo(' '));
}

// "JAVA applet is blocked from (a:p) to (b:q)"
void TCiscoIOSFormat::ReadJavaBlock(TLineCursor& cursor) {
  cursor.SkipBlanks();
  blocked_ = true;
  cursor.SkipPast("from ");
  Reach(4);
  const std::string_view source = cursor.ScanTo(':');
  Put(4, source);
  Put(5, source);
  Reach(5);
  Put(6, cursor.ScanTo(')'));
  cursor.SkipPast("to ");
  Reach(8);
  const std::string_view destination = cursor.ScanTo(':');
  Put(8, destination);
  Put(9, destination);
  Reach(9);
  Put(10, cursor.ScanTo(')'));
  Put(7, Field(-1));
  Put(11, Field(-1));
}

// "permitted " or "denied ", and with it the first letter of the protocol
// word that follows (the grammar's skip passes one character more).
void TCiscoIOSFormat::ReadVerdict(TLineCursor& cursor) {
  if (cursor.Contains("permitted ")) {
    cursor.SkipPast("permitted ");
  } else {
    cursor.SkipPast("denied ");
    blocked_ = true;
  }
}

// "list n denied icmp a (name) -> b (name) (t/c), k packets"
void TCiscoIOSFormat::ReadAccessListIcmp(TLineCursor& cursor) {
  ReadVerdict(cursor);
  cursor.SkipPast(" ");
  Reach(4);
  const std::string_view source = cursor.ScanTo(' ');
  Put(4, source);
  Put(5, source);
  if (cursor.Peek() == '(') {
    cursor.Advance(1);
    Put(4, cursor.ScanTo(')'));
    cursor.SkipBlanks();
  }
  cursor.SkipPast(" ");
  Reach(8);
  const std::string_view destination = cursor.ScanTo(' ');
  Put(8, destination);
  Put(9, destination);
  // "(name)" before the type and code "(8/0)": its ")" comes first.
  if (cursor.Peek() == '(') {
    const std::size_t close = cursor.Find(')');
    const std::size_t slash = cursor.Find('/');
    if (close != std::string_view::npos && (slash == std::string_view::npos || close < slash)) {
      cursor.Advance(1);
      Put(8, cursor.ScanTo(')'));
    }
  }
  cursor.SkipPast("(");
  Reach(5);
  Put(6, cursor.ScanTo('/'));
  Reach(9);
  Put(10, cursor.ScanTo(')'));
  Put(7, Field(-1));
  Put(11, Field(-1));
}

// "list n permitted tcp a(p) (interface) -> b(q), k packets", names in
// parentheses after an address when the router resolves them.
void TCiscoIOSFormat::ReadAccessListPorts(TLineCursor& cursor) {
  ReadVerdict(cursor);
  cursor.SkipPast(" ");
  // Once an endpoint had its port straight after the address, the next one
  // is read so too (the router's own reading, kept for its logs' sake).
  bool port_first = false;
  const auto read_endpoint = [&](int name, std::string_view end_word) {
    const int address = name + 1, port = name + 2;
    Reach(name);
    const std::size_t paren = cursor.Find('(');
    const std::size_t blank = cursor.Find(' ');
    if (paren != std::string_view::npos && (blank == std::string_view::npos || paren < blank)) {
      port_first = true;
    }
    const auto paren_before_end = [&] {
      const std::size_t open = cursor.Find('(');
      const std::size_t end = cursor.Find(end_word);
      return open != std::string_view::npos && (end == std::string_view::npos || open < end);
    };
    if (port_first) {
      const std::string_view text = cursor.ScanTo('(');
      Put(name, text);
      Put(address, text);
      Reach(port - 1);
      Put(port, cursor.ScanTo(')'));
      if (paren_before_end()) {
        cursor.Advance(cursor.Find('(') + 1);
        Put(name, cursor.ScanTo(')'));
        Reach(name - 1);
      }
    } else {
      const std::string_view text = cursor.ScanTo(' ');
      Put(name, text);
      Put(address, text);
      cursor.Advance(1);  // the "(" that opens the name
      Put(name, cursor.ScanTo(')'));
      Reach(name - 1);
      if (paren_before_end()) {
        cursor.ScanTo('(');
        Reach(port - 1);
        Put(port, cursor.ScanTo(')'));
      }
    }
  };
  read_endpoint(4, "->");
  cursor.SkipPast(" ");
  cursor.SkipPast(" ");
  read_endpoint(8, ",");
  Put(7, Field(-1));
  Put(11, Field(-1));
}

bool TCiscoIOSFormat::ParseLine(std::string_view line, THit& hit) {
  Split(line);
  if (reached_ < 7) return false;
  hit.Clear();
  hit.SetDateTime(DateTimeOf(Get(1), Get(2)));
  RequireDate(hit);
  hit.SetSource(Get(4));
  hit.SetSourceAddress(ParseIP(Get(5)));
  hit.SetSourcePort(static_cast<uint16_t>(ParseIntDef(Get(6), 0)));
  hit.SetBytesOut(static_cast<uint32_t>(ParseIntDef(Get(7), 0)));
  hit.SetDestination(Get(8));
  hit.SetDestinationAddress(ParseIP(Get(9)));
  hit.SetDestinationPort(static_cast<uint16_t>(ParseIntDef(Get(10), 0)));
  hit.SetBytesIn(static_cast<uint32_t>(ParseIntDef(Get(11), 0)));
  hit.SetProtocol(static_cast<uint8_t>(PortToProtocol(ParseInt(Get(10)))));
  if (blocked_) hit.SetStatus(kStatusBlocked);
  return true;
}

// --- TCiscoPixFormat ---------------------------------------------------------------------

namespace {

bool CiscoIsWeekday(std::string_view text) {
  static constexpr std::string_view kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  return std::any_of(std::begin(kDays), std::end(kDays),
                     [text](std::string_view day) { return CiscoEqualsNoCase(text, day); });
}

// The text without what stands before it of the syslog transport: one
// opening double quote, a "<priority>", or a relay's "WTSyslog[" tag.
std::string_view CiscoStripTransport(std::string_view line) {
  if (!line.empty() && line.front() == '"') return line.substr(1);
  if (!line.empty() && line.front() == '<') {
    const std::size_t close = line.find('>');
    return close == line.npos ? line : line.substr(close + 1);
  }
  if (CiscoBeginsNoCase(line, "WTSyslog[")) return line.substr(9);
  return line;
}

}  // namespace

bool TCiscoPixFormat::Recognise(std::string_view head) { return head.find("%PIX") != head.npos; }

bool TCiscoPixFormat::IsPresent(std::string_view text) const {
  return TFieldFormat::IsPresent(text) && !CiscoEqualsNoCase(text, "Unresolved");
}

void TCiscoPixFormat::Split(std::string_view line) {
  reached_ = 0;
  for (int field = 1; field <= 8; ++field) Put(field, {});
  line = CiscoStripTransport(line);
  const std::size_t percent = line.find('%');
  ReadDate(line.substr(0, percent));
  ReadMessage(percent == line.npos ? std::string_view() : line.substr(percent + 1));
  SetFieldCount(std::min(reached_ + 1, 8));
}

void TCiscoPixFormat::ReadDate(std::string_view prefix) {
  Put(1, Field(-1));
  Put(2, Field(-1));
  reached_ = 2;
  int count = SplitFields(prefix, '\t', columns_, false);
  if (count == 1) {
    const std::string_view only = columns_[0];
    count = SplitFields(only, ',', columns_, false);
    if (count == 1) count = SplitFields(only, ' ', columns_, false);
  }
  if (count < 2) return;
  date_text_.clear();
  // The collector writes its own columns before the device's: the last
  // ones are nearest the message and win.
  for (int i = count - 1; i >= 0; --i) VisitColumn(columns_[i]);
  if (IsPresent(Get(1))) return;
  // Single words gathered "month/day/" or "month/day/year/".
  const auto slashes = std::count(date_text_.begin(), date_text_.end(), '/');
  if (slashes > 2) {
    date_text_.pop_back();
  } else {
    // A date without its year: month and day as the date order places them.
    TLineCursor cursor(date_text_);
    const std::string_view first = cursor.ScanTo('/');
    const std::string_view second = cursor.ScanTo('/');
    int month = CiscoMonth(first), day = ParseIntDef(second, 0);
    if (month == 0 && (month = CiscoMonth(second)) != 0) {
      day = ParseIntDef(first, 0);
    } else if (month == 0) {
      const bool day_first = DateParser().DayIndex() < DateParser().MonthIndex();
      month = ParseIntDef(day_first ? second : first, 0);
      day = ParseIntDef(day_first ? first : second, 0);
    }
    char year[12];
    const auto end = std::to_chars(year, year + sizeof year, SyslogYearOf(month, day, Input())).ptr;
    if (!date_text_.empty() && date_text_.front() == '/') {
      date_text_.insert(0, year, static_cast<std::size_t>(end - year));
    } else {
      date_text_.append(year, end);
    }
  }
  Put(1, date_text_);
}

void TCiscoPixFormat::VisitColumn(std::string_view column) {
  if (column.empty() || CiscoHasEither(column, '[', '=') ||
      (CiscoIsDigit(column.front()) && IsIPAddress(column)) ||
      (column.size() == 3 && CiscoIsWeekday(column)) || CiscoBeginsNoCase(column, "local")) {
    return;
  }
  // A trailing host name ("Mar 1 12:00:00 fw1") goes, with anything but
  // digits before it.
  column = CiscoTrim(column, " ");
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
  const bool month_or_number = CiscoMonth(column) != 0 || ParseIntDef(column, 0) > 0;
  if (!month_or_number) {
    if (digit && !letter && date_separator && !IsPresent(Get(1))) Put(1, column);
  } else if (std::count(date_text_.begin(), date_text_.end(), '/') <= 2) {
    date_text_.insert(0, 1, '/');
    date_text_.insert(0, column);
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
  hit.SetDestination(Get(7));
  hit.SetDestinationAddress(ParseIP(Get(6)));
  CompleteSide(hit, false);
  return true;
}

// --- TCiscoASA5510Format -----------------------------------------------------------------

namespace {

// One end of a translation: "interface:address/port", or
// "interface:address (name) /port" across three words.
struct TCiscoEndpoint {
  std::string_view interface_name;
  std::string_view address = "0.0.0.0";
  std::string_view name;
  std::string_view port;
};

TCiscoEndpoint CiscoCutEndpoint(std::span<const std::string_view> words, int count, int at) {
  TCiscoEndpoint endpoint;
  const std::string_view word = CiscoWord(words, count, at);
  const std::size_t slash = word.find('/');
  const std::string_view place = slash == word.npos ? word : word.substr(0, slash);
  const std::size_t colon = place.find(':');
  endpoint.interface_name = place.substr(0, colon);
  if (colon != place.npos) endpoint.address = place.substr(colon + 1);
  if (slash != word.npos) {
    endpoint.name = endpoint.address;
    endpoint.port = word.substr(slash + 1);
  } else {
    endpoint.name = CiscoTrim(CiscoWord(words, count, at + 1), "()");
    endpoint.port = CiscoTrim(CiscoWord(words, count, at + 2), "/");
  }
  return endpoint;
}

}  // namespace

TCiscoASA5510Format::TCiscoASA5510Format() { SetSeparator(" "); }

bool TCiscoASA5510Format::Recognise(std::string_view head) {
  return head.find("%ASA-") != head.npos;
}

bool TCiscoASA5510Format::IsInsideLabel(std::string_view interface_name) {
  return CiscoEqualsNoCase(interface_name, "inside") ||
         CiscoEqualsNoCase(interface_name, "Internal_Interface") ||
         CiscoEqualsNoCase(interface_name, "LAN");
}

bool TCiscoASA5510Format::ParseLine(std::string_view line, THit& hit) {
  // A collector that escapes line feeds writes them as this text.
  static constexpr std::string_view kEscapedFeed = "<\\0x0A>\"";
  if (line.find(kEscapedFeed) != line.npos) {
    unescaped_.clear();
    for (std::size_t at = 0;;) {
      const std::size_t found = line.find(kEscapedFeed, at);
      unescaped_.append(line.substr(at, found - at));
      if (found == line.npos) break;
      at = found + kEscapedFeed.size();
    }
    line = CiscoTrim(unescaped_, " ");
  }
  const std::size_t asa = line.find("%ASA-");
  if (asa == line.npos) return false;
  const std::string_view prefix = line.substr(0, asa == 0 ? 0 : asa - 1);
  TDateTime date_time = 0;
  if (!ReadDateTime(prefix, line.find(',') != line.npos, date_time)) return false;
  const std::string_view message = line.substr(asa);
  const std::string_view id = message.substr(0, message.find(' '));
  hit.Clear();
  hit.SetProtocol(kProtocolUnknown);
  hit.SetDateTime(date_time);
  if (id.find("305011") != id.npos) return ReadTranslation(message, hit);
  if (id.find("304001") != id.npos) return ReadUrlAccess(message, hit);
  return false;
}

bool TCiscoASA5510Format::ConvertBuiltDate(std::string_view year, std::string_view month_name,
                                           std::string_view day, TDateTime& value) {
  // "%s-%.2d-%s": an unknown month reads 00, which no date holds.
  const int month = CiscoMonth(month_name);
  date_text_.assign(year);
  date_text_ += '-';
  date_text_ += static_cast<char>('0' + month / 10);
  date_text_ += static_cast<char>('0' + month % 10);
  date_text_ += '-';
  date_text_ += day;
  // A line short of the year or day word must not read as some other date
  // ("-03-7" would be 7 March 2000).
  if (year.empty() || day.empty()) {
    date_view_ = date_text_;
    Warning("Invalid date: " + date_text_, 2);
    return false;
  }
  return ConvertDate(date_text_, "yyyy-mm-dd", value);
}

bool TCiscoASA5510Format::ConvertDate(std::string_view text, std::string_view layout,
                                      TDateTime& value) {
  date_view_ = text;
  if (TryStrToDateTimeAs(text, layout, value)) return true;
  Warning("Invalid date: " + std::string(text), 2);
  return false;
}

TDateTime TCiscoASA5510Format::ConvertTime(std::string_view text) {
  TDateTime value = 0;
  if (TryStrToTimeOfDay(text, value)) return value;
  Warning("Invalid time: " + std::string(text), 2);
  return 0;
}

bool TCiscoASA5510Format::ReadDateTime(std::string_view prefix, bool line_has_comma,
                                       TDateTime& value) {
  const std::span<const std::string_view> words(words_);
  TDateTime date = 0;
  std::string_view time;
  if (!prefix.empty() && prefix.front() == '<') {
    // "<pri>Mon dd yyyy hh:nn:ss host"
    const int n = SplitFields(prefix, ' ', words_, true);
    const std::string_view month = CutAfterChar(CiscoWord(words, n, 0), '>');
    if (!ConvertBuiltDate(CiscoWord(words, n, 2), month, CiscoWord(words, n, 1), date)) {
      return false;
    }
    time = CiscoWord(words, n, 3);
  } else if (prefix.find('\t') == prefix.npos && !line_has_comma) {
    // "Mon dd hh:nn:ss host" of the collector, then perhaps the device's
    // own "Mon dd yyyy hh:nn:ss".
    const int n = SplitFields(prefix, ' ', words_, false);
    bool dated = false;
    if (n >= 5) {
      dated = ConvertBuiltDate(CiscoWord(words, n, 6), CiscoWord(words, n, 4),
                               CiscoWord(words, n, 5), date);
    } else {
      const std::string_view day = CiscoWord(words, n, 1);
      char year[12];
      const auto end = std::to_chars(year, year + sizeof year,
                                     SyslogYearOf(CiscoMonth(CiscoWord(words, n, 0)),
                                                  ParseIntDef(day, 0), Input()))
                           .ptr;
      dated = ConvertBuiltDate(std::string_view(year, static_cast<std::size_t>(end - year)),
                               CiscoWord(words, n, 0), day, date);
    }
    if (!dated) return false;
    time = CiscoWord(words, n, n >= 8 ? 7 : 2);
  } else if (prefix.find('\t') == prefix.npos) {
    // "host,mm/dd/yy hh:nn:ss": the collector's comma layout.
    const int n = SplitFields(prefix, ',', words_, false);
    date_view_ = CiscoWord(words, n, 1);
    value = StrToDateTimeAs(date_view_, "mm/dd/yy hh:nn:ss");
    return true;
  } else {
    // "yyyy-mm-dd hh:nn:ss<tab>..." (or a month-first date).
    const int n = SplitFields(prefix, '\t', words_, true);
    const std::string_view first = CiscoWord(words, n, 0);
    const std::size_t blank = first.find(' ');
    const std::string_view date_text = first.substr(0, blank);
    time = blank == first.npos ? std::string_view() : first.substr(blank + 1);
    date_view_ = date_text;
    if (!TryStrToDateTimeAs(date_text, "yyyy-mm-dd", date) &&
        !ConvertDate(date_text, "mm-dd-yyyy", date)) {
      return false;
    }
  }
  value = date + ConvertTime(time);
  return true;
}

// "Built dynamic TCP translation from inside:a/p to outside:b/q": the inside
// end is the user's, the other the site's.
bool TCiscoASA5510Format::ReadTranslation(std::string_view message, THit& hit) {
  const int n = SplitFields(message, ' ', words_, true);
  const std::span<const std::string_view> words(words_);
  const bool slashed = CiscoWord(words, n, 6).find('/') != std::string_view::npos;
  TCiscoEndpoint source, destination;
  for (const int at : {6, slashed ? 8 : 10}) {
    const TCiscoEndpoint endpoint = CiscoCutEndpoint(words, n, at);
    (IsInsideLabel(endpoint.interface_name) ? source : destination) = endpoint;
  }
  uint32_t address = ParseIP(source.address);
  hit.SetSourcePort(static_cast<uint16_t>(StringToInteger(source.port)));
  hit.SetSource(source.name);
  hit.SetSourceAddress(address != 0 ? address : ParseIP(source.name));
  address = ParseIP(destination.address);
  hit.SetDestinationPort(static_cast<uint16_t>(StringToInteger(destination.port)));
  hit.SetDestination(destination.name);
  hit.SetDestinationAddress(address != 0 ? address : ParseIP(destination.name));
  return true;
}

// "a Accessed URL b:url": a Web hit to port 80.
bool TCiscoASA5510Format::ReadUrlAccess(std::string_view message, THit& hit) {
  const int n = SplitFields(message, ' ', words_, true);
  const std::span<const std::string_view> words(words_);
  if (CiscoWord(words, n, 2) != "Accessed" || CiscoWord(words, n, 3) != "URL") return false;
  hit.SetProtocol(kProtocolHTTP);
  const std::string_view client = CiscoWord(words, n, 1);
  hit.SetSource(client);
  hit.SetSourceAddress(ParseIP(client));
  hit.SetSourcePort(0);
  const std::string_view target = CiscoWord(words, n, 4);
  const std::size_t colon = target.find(':');
  const std::string_view site = target.substr(0, colon);
  hit.SetDestination(site);
  hit.SetDestinationAddress(ParseIP(site));
  hit.SetResource(colon == target.npos ? std::string_view() : target.substr(colon + 1));
  // The message names no port: every access counts as plain Web on 80,
  // https included.
  hit.SetDestinationPort(80);
  return true;
}

// --- TCiscoVPNConcentratorFormat ---------------------------------------------------------

TCiscoVPNConcentratorFormat::TCiscoVPNConcentratorFormat() {
  SetSeparator(",");
  SetIndex(A::Date, 1);
  SetIndex(A::Time, 2);
  SetIndex(A::UserIP, 6);
}

bool TCiscoVPNConcentratorFormat::Recognise(std::string_view head) {
  return head.find("IKE/") != head.npos;
}

std::string_view TCiscoVPNConcentratorFormat::GetUser() {
  const std::string_view event = Field(7);
  if (CiscoBeginsNoCase(event, "Group [")) {
    const std::string_view after = CutAfterChar(event, ']');
    if (CiscoBeginsNoCase(after, " User [")) {
      const std::string_view user = CutAfterChar(after, '[');
      return user.substr(0, user.find(']'));
    }
  }
  return TIndexFormat::GetUser();
}

// --- The cache engine --------------------------------------------------------------------

TCiscoCacheFormat::TCiscoCacheFormat() { SetSeparator("\t"); }
