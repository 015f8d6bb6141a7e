/*
 * Reads three kinds of security log: numbered keys between commas, firewall lines of named values,
 * and an export with fixed columns. The first and last answer their base class through IsValid and
 * the getters. The firewall reader replaces ParseLine as a whole: Split fills numbered slots and
 * counts the values found, and that count picks ReadConnection, ReadDaemon or no hit. The slots
 * are views into the line and into date_text_, so they hold only until the next line is split.
 */
#include "loader/formats/SymantecFormats.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "foundation/support/AdvConversions.h"
#include "loader/DecimalFields.h"
#include "loader/LineCursors.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"
#include "model/loaders/DateTimeSupport.h"

namespace {

using A = TIndexAttribute;

bool SymantecLedByDigit(std::string_view text) {
  return !text.empty() && text.front() >= '0' && text.front() <= '9';
}

const TCharSet& SymantecCommas() {
  static const TCharSet set(",");
  return set;
}

const TCharSet& SymantecBlanks() {
  static const TCharSet set(" ");
  return set;
}

}  // namespace

// --- Web filter ------------------------------------------------------------------

TSymantecFormat::TSymantecFormat() { SetSeparator(","); }

bool TSymantecFormat::Recognise(std::string_view head) { return SymantecLedByDigit(head); }

// "20260615,100001,a\,b,10=ann," gives four fields: "20260615", "100001", "a\,b" and "10=ann". The
// backslash stays in the piece, and a piece is stored only when its closing comma is met.
void TSymantecFormat::Split(std::string_view line) {
  std::span<std::string_view> fields = GetFields();
  const int capacity = static_cast<int>(fields.size());
  int count = 0;
  std::size_t start = 0;
  for (std::size_t at = 0; at < line.size() && count < capacity; ++at) {
    // The date and the time end at any comma, the later pieces at a comma
    // no backslash escapes.
    if (line[at] != ',' || (count >= 2 && at > 0 && line[at - 1] == '\\')) continue;
    fields[count++] = line.substr(start, at - start);
    start = at + 1;
  }
  SetFieldCount(count);
}

bool TSymantecFormat::IsValid() {
  // Reset for each line, since the keys can stand at other positions in the next one. The first
  // piece with a key wins. GetUser, GetUserIP and ParseLine use these indices unchecked, so this
  // must have returned true before them.
  user_index_ = client_index_ = url_index_ = -1;
  for (int i = 0; i < FieldCount(); ++i) {
    const std::string_view field = Field(i);
    if (user_index_ < 0 && BeginsWithText(field, "10=")) user_index_ = i;
    if (client_index_ < 0 && BeginsWithText(field, "11=")) client_index_ = i;
    if (url_index_ < 0 && BeginsWithText(field, "60=")) url_index_ = i;
  }
  return user_index_ >= 0 && client_index_ >= 0 && url_index_ >= 0;
}

TDateTime TSymantecFormat::GetDate() {
  const int32_t value = StringToInteger(Field(0));
  // 20260615 splits into 20260615 / 10000 = 2026, 202606 % 100 = 6 and 20260615 % 100 = 15.
  return EncodeDateChecked(value / 10000, value / 100 % 100, value % 100);
}

TDateTime TSymantecFormat::GetTime() {
  const int32_t value = StringToInteger(Field(1));
  // A time is a fraction of a day: 100001 is 10 * 3600 + 0 * 60 + 1 = 36001 seconds, about 0.4167.
  // The divisor is a double because integer division would give 0.
  return (value / 10000 * 3600 + value / 100 % 100 * 60 + value % 100) / 86400.0;
}

std::string_view TSymantecFormat::GetUser() { return CutAfterChar(Field(user_index_), '='); }

uint32_t TSymantecFormat::GetUserIP() { return ParseIP(CutAfterChar(Field(client_index_), '=')); }

bool TSymantecFormat::ParseLine(std::string_view line, THit& hit) {
  if (!inherited::ParseLine(line, hit)) return false;
  const std::string_view url = CutAfterChar(Field(url_index_), '=');
  hit.ApplyURL(url);
  hit.SetProtocol(static_cast<uint8_t>(ProtocolFromText(url)));
  if (hit.Source() == "(guest)") {
    // Sixteen characters hold the longest dotted address, 15 characters, and a closing NUL.
    char buffer[16];
    hit.SetSource(DottedAddress(hit.SourceAddress(), buffer));
  }
  return true;
}

// --- Gateway firewall 8.0 ----------------------------------------------------------

namespace {

struct SymantecNamedSlot {
  std::string_view name;
  int slot;
};

// Reads `name` and the character after it (the "=") from the cursor on, and
// the value up to the next ","; the slots take it. A name missing from the
// rest of the line leaves the cursor and the slots as they were.
bool SymantecReadNamed(TLineCursor& cursor, std::string_view name,
                       std::array<std::string_view, TSymantecSGSFormat::kSlots>& slots,
                       int slot, int other_slot = 0) {
  const std::size_t found = cursor.Rest().find(name);
  if (found == std::string_view::npos) return false;
  // The extra 1 steps over the "=": with "Duration=2," at the cursor it moves 8 + 1 = 9 places,
  // and the value read is "2".
  cursor.Advance(found + name.size() + 1);
  const std::string_view value = cursor.ScanTo(',');
  slots[slot] = value;
  // Slot 0 holds no value, so 0 can stand for "no second slot".
  if (other_slot > 0) slots[other_slot] = value;
  return true;
}

// The order matters here and in the tables below: the cursor only moves forward, so a name listed
// after one that stands later in the line would not be found. The numbers are the slots that
// ParseLine, ReadConnection and ReadDaemon read.
constexpr SymantecNamedSlot kSymantecConnectionNames[] = {
    {"Duration", 3},       {"Sent", 4},           {"Received", 5},
    {"Source IP", 6},      {"Source Port", 7},    {"Source Name", 8},
    {"Destination IP", 9}, {"Destination Port", 10}, {"Destination Name", 11},
};
constexpr SymantecNamedSlot kSymantecDaemonNames[] = {
    {"Operation", 15}, {"Argument", 16}, {"Result", 12}};
constexpr SymantecNamedSlot kSymantecRequestNames[] = {
    {"Source IP", 6}, {"Destination IP", 9}, {"Destination Name", 11}, {"Operation", 15},
    {"Protocol", 13}};

}  // namespace

bool TSymantecSGSFormat::Recognise(std::string_view head) {
  return head.find("logServiced[") != std::string_view::npos;
}

void TSymantecSGSFormat::ReadHead(std::string_view head) {
  std::array<std::string_view, 5> words;
  const int count = SplitFields(head, ' ', words, false);
  if (count < 2) return;
  date_text_.assign(words[2]).append("/");
  date_text_.append(std::to_string(MonthAbbrevToNumber(words[0]))).append("/");
  date_text_.append(TrimChars(words[1], SymantecCommas()));
  // This slot views date_text_, so the string must not change before ParseLine has read the date.
  // "Jun 15, 2026" becomes "2026/6/15", and the date and time count as the first two values.
  slots_[1] = date_text_;
  slots_[2] = words[3];
  count_ = 2;
}

void TSymantecSGSFormat::Split(std::string_view line) {
  count_ = 0;
  failure_ = false;
  // Without this reset, a name the line leaves out would show the previous line's value, whose
  // text may be gone.
  for (int slot = 1; slot < kSlots; ++slot) {
    if (slot != 14) slots_[slot] = EmptyValue();
  }
  SetFieldCount(0);
  if (line.find("Destination Name=") == std::string_view::npos &&
      line.find("Destination IP=") == std::string_view::npos) {
    return;
  }
  http_daemon_ = line.find("httpd[") != std::string_view::npos;
  mail_daemon_ = line.find("smtpd[") != std::string_view::npos;
  const std::size_t head_end = line.find("] ");
  // The head keeps its "]", and the named values start after the blank. With no "] " the whole
  // line is head and no names are read.
  const std::string_view head = line.substr(0, head_end == std::string_view::npos ? line.size()
                                                                                  : head_end + 1);
  const std::string_view rest =
      head_end == std::string_view::npos ? std::string_view() : line.substr(head_end + 2);
  ReadHead(head);
  TLineCursor cursor(rest);
  const auto read = [&](std::string_view name, int slot, int other_slot = 0) {
    // Counts names found, not slots filled: a value stored in two slots counts once.
    if (SymantecReadNamed(cursor, name, slots_, slot, other_slot)) ++count_;
  };
  if (rest.find("Duration=") != std::string_view::npos) {
    for (const SymantecNamedSlot& entry : kSymantecConnectionNames) read(entry.name, entry.slot);
    if (http_daemon_ || mail_daemon_) {
      for (const SymantecNamedSlot& entry : kSymantecDaemonNames) read(entry.name, entry.slot);
    }
    if (rest.find("\tResult=") != std::string_view::npos) read("\tResult", 12);
    if (rest.find("Protocol") != std::string_view::npos) read("Protocol", 13);
  } else if (http_daemon_ && rest.find("Operation") != std::string_view::npos) {
    for (const SymantecNamedSlot& entry : kSymantecRequestNames) read(entry.name, entry.slot);
  } else if (rest.find("Service=") != std::string_view::npos) {
    // These lines are read as plain connections, so a daemon name in the head must not count.
    http_daemon_ = mail_daemon_ = false;
    read("Protocol", 13);
    // The line gives one text for each side, so it serves as both the name and the address.
    read("Destination Name", 11, 9);
    read("Source Name", 8, 6);
    failure_ = rest.find("Failure") != std::string_view::npos;
    read("Service", 10);
    // Ten is the least ParseLine accepts and is below the 15 of a daemon's request, so the line is
    // read as a connection however many names were found.
    count_ = 10;
  } else if (rest.find("String Value=") != std::string_view::npos) {
    // Lines of this kind are failures by themselves, with no "Failure" word needed.
    failure_ = true;
    http_daemon_ = mail_daemon_ = false;
    read("Source IP", 8, 6);
    read("Destination IP", 11, 9);
    if (rest.find("Port") != std::string_view::npos) {
      read("Source Port", 7);
      read("Destination Port", 10);
    }
    count_ = 10;
  }
}

bool TSymantecSGSFormat::ParseLine(std::string_view line, THit& hit) {
  Split(line);
  hit.Clear();
  if (count_ <= 9) return false;
  hit.SetDateTime(DateTimeOf(slots_[1], slots_[2]));
  RequireDate(hit);
  hit.SetDestination(slots_[11]);
  hit.SetDestinationAddress(ParseIP(slots_[9]));
  hit.SetSource(slots_[8]);
  hit.SetSourceAddress(ParseIP(slots_[6]));
  hit.SetBytesOut(static_cast<uint32_t>(ParseIntDef(slots_[4], 0)));
  hit.SetBytesIn(static_cast<uint32_t>(ParseIntDef(slots_[5], 0)));
  // A full connection has 2 head values and 9 named ones, 11 in all, and at most 13 with a result
  // and protocol. A daemon's operation, argument and result bring 11 to 14, so one more value,
  // such as the protocol, makes it 15.
  if (count_ >= 15) {
    ReadDaemon(hit);
  } else {
    ReadConnection(hit);
  }
  return true;
}

void TSymantecSGSFormat::ReadConnection(THit& hit) {
  // Only the part before a slash is the number: "80/tcp" gives 80. Text that is no number gives 0.
  hit.SetDestinationPort(static_cast<uint16_t>(ParseIntDef(CutAtChar(slots_[10], '/'), 0)));
  hit.SetSourcePort(static_cast<uint16_t>(ParseIntDef(CutAtChar(slots_[7], '/'), 0)));
  hit.SetStatusCode(static_cast<int16_t>(ParseIntDef(slots_[12], 0)));
  hit.SetStatus(static_cast<uint8_t>(StatusFromCode(slots_[12])));
  hit.SetDuration(ClampedMilliseconds(std::round(ParseFloat(slots_[3]))));
  // The protocol's own text comes first, with "http-https" overriding whatever it gave. If still
  // unknown, the number before its slash is tried as a port, and last the destination port, which
  // must already be set.
  int protocol = ProtocolFromText(slots_[13]);
  if (slots_[13].find("http-https") != std::string_view::npos) protocol = kProtocolHTTPS;
  if (protocol == kProtocolUnknown) protocol = PortToProtocol(ParseInt(CutAtChar(slots_[13], '/')));
  if (protocol == kProtocolUnknown) protocol = PortToProtocol(hit.DestinationPort());
  hit.SetProtocol(static_cast<uint8_t>(protocol));
  // Comes last so that a failure replaces the status taken from the result code.
  if (failure_) hit.SetStatus(kStatusFailed);
}

void TSymantecSGSFormat::ReadDaemon(THit& hit) {
  hit.SetDestinationPort(static_cast<uint16_t>(ParseIntDef(slots_[10], 0)));
  hit.SetSourcePort(static_cast<uint16_t>(ParseIntDef(slots_[7], 0)));
  // A web daemon's argument is a URL to be taken apart, while a mail daemon's is kept whole as the
  // resource.
  if (http_daemon_) {
    hit.ApplyURL(slots_[16]);
  } else {
    hit.SetResource(slots_[16]);
  }
  const double duration = std::round(ParseFloat(TrimChars(slots_[3], SymantecBlanks())));
  hit.SetDuration(ClampedMilliseconds(duration));
  // The code may be followed by words: "200 OK" gives "200".
  const std::string_view result = CutAtChar(slots_[12], ' ');
  hit.SetStatusCode(static_cast<int16_t>(ParseIntDef(result, 0)));
  hit.SetStatus(static_cast<uint8_t>(StatusFromCode(result)));
  hit.SetMethod(slots_[15]);
  // Here the port comes before the text, the reverse of ReadConnection, and the daemon's own kind
  // settles what neither can tell.
  int protocol = PortToProtocol(hit.DestinationPort());
  if (protocol == kProtocolUnknown) protocol = ProtocolFromText(slots_[13]);
  if (protocol == kProtocolUnknown) protocol = mail_daemon_ ? kProtocolSMTP : kProtocolHTTP;
  hit.SetProtocol(static_cast<uint8_t>(protocol));
}

// --- 5420 export ---------------------------------------------------------------------

TSymantecSGS5420Format::TSymantecSGS5420Format() {
  SetSeparator(",");
  // The columns are found by position, so a dropped empty field would shift those after it.
  SetKeepEmpty(true);
  SetIndex(A::Date, 0);
  SetIndex(A::Duration, 1);
  SetIndex(A::DestinationSize, 2);
  SetIndex(A::SourceSize, 3);
  SetIndex(A::UserIP, 5);
  SetIndex(A::UserPort, 6);
  SetIndex(A::User, 7);
  SetIndex(A::SiteIP, 9);
  SetIndex(A::SitePort, 10);
  SetIndex(A::Site, 11);
  SetIndex(A::HTTPMethod, 14);
  SetIndex(A::Protocol, 16);
}

bool TSymantecSGS5420Format::Recognise(std::string_view head) {
  return !head.empty() && head.front() == '"';
}

// The same quote that marks the heading in Recognise rules a line out here, so headings give no
// hit.
bool TSymantecSGS5420Format::IsValid() {
  const std::string_view first = Field(0);
  return first.empty() || first.front() != '"';
}

TDateTime TSymantecSGS5420Format::GetDateTime() {
  const std::string_view text = GetField(A::Date);
  return DateTimeOf(CutAtChar(text, ' '), CutAfterChar(text, ' '));
}

std::string_view TSymantecSGS5420Format::GetUser() {
  std::string_view sender = Field(12);
  if (sender.empty()) return inherited::GetUser();
  // "<ann> Ann" is cut after the first ">" to "<ann>", and the trim leaves "ann". A sender without
  // "> " goes to the trim whole.
  if (sender.find("> ") != std::string_view::npos) sender = sender.substr(0, sender.find('>') + 1);
  static const TCharSet angle_brackets("<>");
  return TrimChars(sender, angle_brackets);
}
