// The router's messages, the VPN concentrator and the cache engine (the
// firewalls are in CiscoFormats_Pix.cpp and CiscoFormats_ASA.cpp).

#include "loader/formats/CiscoFormats.h"

#include <algorithm>
#include <span>

#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvNetworks.h"
#include "foundation/support/Locales.h"
#include "loader/DateParsers.h"
#include "loader/LineCursors.h"
#include "loader/LoaderSupport.h"
#include "loader/SyslogDates.h"
#include "loader/formats/CiscoText.h"
#include "model/hits/Hits.h"
#include "model/loaders/DateTimeSupport.h"

namespace {

using A = TIndexAttribute;

// The count of a one-column head's words that are the collector's: the
// device's part begins at a word ending in ":" that is no time (a counter
// "000123:", an uptime "1w2d:", a zone "UTC:"), or, after the collector's
// time, at a month name or another time (the device's "Mar  1
// 00:12:34.567:", marked "." or not). Its words read as date pieces would
// make a date of a counter or a second day.
int CiscoCollectorHeadLength(std::span<const std::string_view> words, int count) {
  bool timed = false;
  for (int k = 0; k < count; ++k) {
    const std::string_view word = words[k];
    const std::string_view core = CiscoTrim(word, ":");
    const bool time =
        core.find(':') != core.npos && std::any_of(core.begin(), core.end(), CiscoIsDigit);
    if (!time && !word.empty() && word.back() == ':') return k;
    if (timed && (time || CiscoMonth(CiscoTrim(word, ".")) != 0)) return k;
    timed |= time;
  }
  return count;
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
  reached_ = 2;
  const int count = SplitFields(prefix, '\t', columns_, false);
  if (count == 1 && prefix.find('*') == prefix.npos) {
    ReadHeadDate(columns_[0]);
    return;
  }
  date_text_.clear();
  // The device's own stamp may stand in any column; the first column
  // dates the line only when no column had one.
  for (int i = count - 1; i >= 0; --i) {
    const std::string_view column = columns_[i];
    const std::size_t star = column.find('*');
    if (star != column.npos) {
      // "000123: *Mar  1 00:12:34.567:", or the stamp alone: a counter and a
      // host name may stand before the "*", month, day and time follow it.
      const std::span<std::string_view> words = std::span(columns_).subspan(count);
      if (SplitFields(column, ' ', words, false) < 2) continue;
      const int n = SplitFields(column.substr(star + 1), ' ', words, false);
      const int month = CiscoMonth(CiscoWord(words, n, 0));
      const std::string_view day = CiscoWord(words, n, 1);
      date_text_.clear();
      CiscoAppendNumber(date_text_, SyslogYearOf(month, ParseIntDef(day, 0), Input()));
      date_text_ += '/';
      CiscoAppendNumber(date_text_, month);
      date_text_ += '/';
      date_text_ += day;
      Put(1, date_text_);
      Put(2, CiscoTrim(CiscoWord(words, n, 2), ":"));
    } else if (i == 0 && count > 1 && date_text_.empty()) {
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

void TCiscoIOSFormat::ReadHeadDate(std::string_view head) {
  // "<189>Mar  1 00:12:34 router1 ": the head a collector writes in one
  // column, at commas or else at blanks.
  head = CiscoStripTransport(head);
  int parts = SplitFields(head, ',', columns_, false);
  if (parts == 1) {
    parts = SplitFields(head, ' ', columns_, false);
    parts = CiscoCollectorHeadLength(columns_, parts);
  }
  if (parts < 2) return;
  const auto present = [this](std::string_view text) { return IsPresent(text); };
  head_date_.Read(std::span(columns_).first(static_cast<std::size_t>(parts)), Field(-1), present,
                  DateParser(), Input());
  Put(1, head_date_.Date());
  Put(2, head_date_.Time());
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
