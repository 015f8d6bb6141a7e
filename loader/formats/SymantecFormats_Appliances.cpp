// The 5400 and 5620 appliances: their named columns map the attributes of
// each line anew.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "foundation/objects/AsciiCase.h"
#include "loader/DecimalFields.h"
#include "loader/LoaderSupport.h"
#include "loader/formats/SymantecFormats.h"
#include "model/hits/Hits.h"

namespace {

using A = TIndexAttribute;

// --- 5400 ------------------------------------------------------------------------------

constexpr std::array<std::string_view, 4> kSymantecDenials = {
    "Access denied", "request denied", "Not authorized", "disallowed file extension"};

// Month words of other languages by the English month they stand for.
constexpr std::array<std::string_view, 12> kSymantecEnglishMonths = {
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// The index is the month, so each table keeps the order of the English one. December's literal is
// split because a hex escape swallows every hex digit after it, the "c" included.
constexpr std::array<std::string_view, 12> kSymantecFrenchMonths = {
    "janv.", "f\xC3\xA9vr.", "mars", "avr.", "mai", "juin",
    "juil.", "ao\xC3\xBBt",  "sept.", "oct.", "nov.", "d\xC3\xA9" "c."};
constexpr std::array<std::string_view, 12> kSymantecTurkishShortMonths = {
    "Oca", "Sub", "Mar", "Nis", "May", "Haz", "Tem", "Agu", "Eyl", "Eki", "Kas", "Ara"};
constexpr std::array<std::string_view, 12> kSymantecTurkishMonths = {
    "Ocak", "Subat", "Mart", "Nisan", "Mayis", "Haziran",
    "Temmuz", "Agustos", "Eylul", "Ekim", "Kasim", "Aralik"};

// Swaps a foreign month for the English one at the same index, so "Kas" becomes "Nov". The match
// is case-sensitive, and a word in no table comes back unchanged.
std::string_view SymantecEnglishMonth(std::string_view word) {
  for (const auto* names :
       {&kSymantecFrenchMonths, &kSymantecTurkishShortMonths, &kSymantecTurkishMonths}) {
    for (std::size_t month = 0; month < names->size(); ++month) {
      if (word == (*names)[month]) return kSymantecEnglishMonths[month];
    }
  }
  return word;
}

struct SymantecColumnName {
  std::string_view name;
  A attribute;
  bool exact;
};

// Matched by prefix in any case ("Target" whole); for "Received" and "Sent"
// the later column wins.
constexpr SymantecColumnName kSymantec5400Columns[] = {
    {"Operation", A::HTTPMethod, false},     {"Argument", A::Resource, false},
    {"Target", A::Resource, true},           {"Result", A::StatusCode, false},
    {"Protocol", A::Protocol, false},        {"State", A::Status, false},
    {"Source Name", A::User, false},         {"Source IP", A::UserIP, false},
    {"Source Port", A::UserPort, false},     {"Destination Name", A::Site, false},
    {"Destination IP", A::SiteIP, false},    {"Destination Port", A::SitePort, false},
    {"Received", A::SourceSize, false},      {"Sent", A::SourceSize, false},
    {"Duration", A::Duration, false},
};

const TCharSet& Symantec5400ValueTrim() {
  static const TCharSet set(",");
  return set;
}
const TCharSet& SymantecDateWordTrim() {
  static const TCharSet set(" ,");
  return set;
}

// The word `index` of `text` split at single blanks (empty words count).
std::string_view SymantecBlankWord(std::string_view text, int index) {
  for (int i = 0; i < index; ++i) {
    const std::size_t blank = text.find(' ');
    if (blank == std::string_view::npos) return {};
    text.remove_prefix(blank + 1);
  }
  return CutAtChar(text, ' ');
}

}  // namespace

TSymantecSGS5400Format::TSymantecSGS5400Format() { SetSeparator("\t"); }

bool TSymantecSGS5400Format::Recognise(std::string_view head) {
  return std::count(head.begin(), head.end(), '\t') > 10 ||
         head.find("Offset\t") != std::string_view::npos ||
         head.find("Offset=") != std::string_view::npos;
}

// Prepares one line for the getters. The head must be taken apart before the mapping, which counts
// on the shifted positions, and the highest index can be computed only from finished indexes.
void TSymantecSGS5400Format::Split(std::string_view line) {
  // Cleared for each line, or one denied request would mark the later ones as blocked too.
  blocked_ = false;
  for (const std::string_view denial : kSymantecDenials) {
    blocked_ = blocked_ || line.find(denial) != std::string_view::npos;
  }
  inherited::Split(line);
  const bool syslog_head = Field(0).find("  ") != std::string_view::npos;
  if (syslog_head) SplitSyslogHead();
  MapNamedFields(syslog_head);
  ComputeHighestIndex();
}

// Spreads the first column over fields 0 to 5, with field 3 left empty. "Jan 12 2006 10:11:12
// httpd gw 117 INFORMATIONAL: x" gives "Jan 12 2006", "10:11:12", "httpd gw", nothing, "117" and
// "INFORMATIONAL: x".
void TSymantecSGS5400Format::SplitSyslogHead() {
  std::span<std::string_view> fields = GetFields();
  const int capacity = static_cast<int>(fields.size());
  const int count = FieldCount();
  // The columns after the head move up by five, as far as the store goes.
  const int moved = std::min(count + 5, capacity);
  // Runs from the top down so that a field is read before it is overwritten: field 2 goes to 7,
  // then field 1 to 6.
  for (int i = moved - 1; i >= 6; --i) fields[i] = fields[i - 5];
  const std::string_view head = fields[0];
  // The date runs to the third blank; the time is the word after it.
  std::size_t at = 0;
  for (int blanks = 0; blanks < 3 && at != std::string_view::npos; ++blanks) {
    at = head.find(' ', blanks == 0 ? 0 : at + 1);
  }
  std::array<std::string_view, 6> parts{};
  parts[0] = head.substr(0, at == std::string_view::npos ? head.size() : at);
  std::size_t start = at == std::string_view::npos ? head.size() : at;
  while (start < head.size() && head[start] == ' ') ++start;
  // npos is the largest std::size_t, so std::min turns a failed search into the end of the head,
  // and the later parts come out empty.
  const std::size_t time_end = std::min(head.find(' ', start), head.size());
  parts[1] = head.substr(start, time_end - start);
  // The program runs from two characters after the time (one is passed
  // over) to the second blank after that.
  start = std::min(time_end + 2, head.size());
  std::size_t end = head.find(' ', start);
  if (end != std::string_view::npos) end = head.find(' ', end + 1);
  end = std::min(end, head.size());
  parts[2] = head.substr(start, end - start);
  start = std::min(end + 1, head.size());
  const std::size_t word_end = std::min(head.find(' ', start), head.size());
  parts[4] = head.substr(start, word_end - start);
  parts[5] = head.substr(std::min(word_end + 1, head.size()));
  for (int i = 0; i < 6 && i < capacity; ++i) fields[i] = parts[i];
  SetFieldCount(std::max(moved, 6));
}

// Rebuilds the attribute indexes for each line from the names it carries, searching from field 7
// on. A name=value line holds a pair in each field; otherwise names sit at 7, 9, 11 and their
// values at 8, 10, 12.
void TSymantecSGS5400Format::MapNamedFields(bool name_value_fields) {
  ClearIndices();
  SetIndex(A::Date, 0);
  SetIndex(A::Time, 1);
  std::span<std::string_view> fields = GetFields();
  const int count = FieldCount();
  const int step = name_value_fields ? 1 : 2;
  for (int i = 7; i + step - 1 < count; i += step) {
    std::string_view name = fields[i];
    int value_field = i + 1;
    if (name_value_fields) {
      fields[i] = TrimChars(CutAfterChar(name, '='), Symantec5400ValueTrim());
      name = CutAtChar(name, '=');
      value_field = i;
    }
    if (name.empty()) continue;
    // Most columns name no attribute: their first letter settles it.
    const char first = AsciiLower(name.front());
    for (const SymantecColumnName& column : kSymantec5400Columns) {
      if (AsciiLower(column.name.front()) != first) continue;
      // "Target" has to match whole, so a longer name that merely begins with it does not take
      // over the resource.
      if (column.exact ? EqualsText(name, column.name) : BeginsWithText(name, column.name)) {
        SetIndex(column.attribute, value_field);
        break;
      }
    }
  }
}

// Accepts two layouts: INFORMATIONAL at the start of field 5, for httpd or smtpd with a blank in
// the date, or at the start of field 4.
bool TSymantecSGS5400Format::IsValid() {
  const std::string_view program = Field(2);
  if (GetField(A::Date).find(' ') != std::string_view::npos &&
      (program.find("httpd") != std::string_view::npos ||
       program.find("smtpd") != std::string_view::npos) &&
      BeginsWithText(Field(5), "INFORMATIONAL")) {
    return true;
  }
  return BeginsWithText(Field(4), "INFORMATIONAL") && HighestIndex() < FieldCount();
}

// Puts the date together again with an English month and no commas, so "janv. 12, 2006" is parsed
// as "Jan 12 2006". Truncating drops any part of a day.
TDateTime TSymantecSGS5400Format::GetDate() {
  const std::string_view text = GetField(A::Date);
  date_text_.assign(SymantecEnglishMonth(SymantecBlankWord(text, 0))).append(" ");
  date_text_.append(TrimChars(SymantecBlankWord(text, 1), SymantecDateWordTrim())).append(" ");
  date_text_.append(TrimChars(SymantecBlankWord(text, 2), SymantecDateWordTrim()));
  return std::trunc(ParseDate(date_text_));
}

// A denial outweighs the code, and a nonzero code outweighs the state: "200 OK" is judged by 200.
// Without a usable code only the state "OK" succeeds. The code text is kept for GetStatusCode.
int TSymantecSGS5400Format::GetStatus() {
  status_code_ = CutAtChar(GetField(A::StatusCode), ' ');
  const std::string_view state = GetField(A::Status);
  if (blocked_ || state == "Denied") return kStatusBlocked;
  if (ParseIntDef(status_code_, 0) != 0) return StatusFromCode(status_code_);
  return state == "OK" ? kStatusSuccessful : kStatusFailed;
}

// Reads what GetStatus stored, so GetStatus has to run first for the same line.
int TSymantecSGS5400Format::GetStatusCode() { return ParseIntDef(status_code_, 0); }

// The destination port decides; the protocol column is asked only when the port gives no known
// protocol.
int TSymantecSGS5400Format::GetProtocol() {
  const int protocol = PortToProtocol(ParseIntDef(GetField(A::SitePort), 0));
  if (protocol != kProtocolUnknown) return protocol;
  return ProtocolFromText(CutAtChar(GetField(A::Protocol), '/'));
}

// Drops the fraction, so 12.9 gives 12, and caps before the cast, since converting a double beyond
// the range of uint32_t is undefined. Negative values and NaN give 0.
uint32_t TSymantecSGS5400Format::GetDuration() {
  const double seconds = ParseFloat(GetField(A::Duration));
  return seconds > 0 ? static_cast<uint32_t>(std::min(std::trunc(seconds), 4294967295.0)) : 0;
}

// --- 5620 ------------------------------------------------------------------------------

namespace {

constexpr std::array<std::string_view, TSymantecSGS5620Format::kValueCount> kSymantec5620Names = {
    "Source IP", "Source Port", "Source Name", "Destination IP", "Destination Port",
    "Destination Name", "User", "Target", "Operation", "Protocol", "Duration", "Sent",
    "Received", "Result"};

// These are field positions: Split stores a value at its name's index in kSymantec5620Names, so
// both lists must keep the same order.
enum Symantec5620Value : int {
  kS5620SourceIP,
  kS5620SourcePort,
  kS5620SourceName,
  kS5620DestinationIP,
  kS5620DestinationPort,
  kS5620DestinationName,
  kS5620User,
  kS5620Target,
  kS5620Operation,
  kS5620Protocol,
  kS5620Duration,
  kS5620Sent,
  kS5620Received,
  kS5620Result,
};

const TCharSet& Symantec5620SideTrim() {
  static const TCharSet set(" ,<>");
  return set;
}

}  // namespace

TSymantecSGS5620Format::TSymantecSGS5620Format() = default;

bool TSymantecSGS5620Format::Recognise(std::string_view head) {
  return head.find("Daemon.") != std::string_view::npos;
}

// Cuts the line into date-time, daemon and a list of name=value items, then stores each known item
// at a fixed position. With neither a tab nor "] " the daemon stays empty and IsValid rejects the
// line.
void TSymantecSGS5620Format::Split(std::string_view line) {
  std::span<std::string_view> fields = GetFields();
  // A line may name only some values; the others would still show an earlier line's text.
  for (int i = 0; i < kValueCount; ++i) fields[i] = {};
  SetFieldCount(0);
  date_time_ = line;
  daemon_ = {};
  const std::size_t bracket = line.find("] ");
  const std::size_t tab = line.find('\t');
  std::string_view list;
  // A missing bracket is npos, larger than any position, so a tab alone is enough here.
  if (tab != std::string_view::npos && tab < bracket) {
    date_time_ = line.substr(0, tab);
    std::size_t at = line.find("  ", tab + 1);
    at = at == std::string_view::npos ? line.size() : at + 2;
    at = std::min(line.find(' ', at), line.size());
    at = std::min(at + 1, line.size());
    const std::size_t daemon_end = std::min(line.find(' ', at), line.size());
    daemon_ = line.substr(at, daemon_end - at);
    const std::size_t list_start = line.find(", ", at);
    if (list_start != std::string_view::npos) list = line.substr(list_start + 2);
  } else if (bracket != std::string_view::npos) {
    // No tab: the date-time runs to the first double blank, the daemon is
    // the word before the first "[", and the list follows the first "] ".
    date_time_ = line.substr(0, std::min(line.find("  "), line.size()));
    const std::size_t open = line.find('[');
    // Searches backwards from the bracket: in "gw httpd[12] " the blank is at 2, so the daemon
    // starts at 3.
    const std::size_t word_start = line.rfind(' ', open) == std::string_view::npos
                                       ? 0
                                       : line.rfind(' ', open) + 1;
    daemon_ = line.substr(word_start, open - word_start);
    list = line.substr(bracket + 2);
  }
  std::array<std::string_view, kMaxFields> items;
  const int item_count = SplitByString(list, ", ", items, true);
  int highest = -1;
  for (int i = 0; i < item_count; ++i) {
    const std::string_view item = items[i];
    // Only the first "=" divides, so "Target=/a?b=c" keeps "/a?b=c". Of a repeated name the last
    // value stays.
    const std::size_t equals = item.find('=');
    if (equals == std::string_view::npos) continue;
    const int position = IndexOfText(kSymantec5620Names, item.substr(0, equals));
    if (position < 0) continue;
    fields[position] = item.substr(equals + 1);
    highest = std::max(highest, position);
  }
  // The field count holds the highest position read (a count, so one more).
  SetFieldCount(highest + 1);
  MapValues();
}

// Indexes an attribute only when its field holds text, so a negative index tells the getters that
// the value is absent. Resource, site and user depend on the daemon; the other attributes are
// mapped alike for all.
void TSymantecSGS5620Format::MapValues() {
  ClearIndices();
  const auto map = [this](A attribute, int position) {
    if (!Field(position).empty()) SetIndex(attribute, position);
  };
  map(A::UserIP, kS5620SourceIP);
  map(A::UserPort, kS5620SourcePort);
  map(A::SiteIP, kS5620DestinationIP);
  map(A::SitePort, kS5620DestinationPort);
  map(A::Site, kS5620DestinationName);
  map(A::Action, kS5620Operation);
  map(A::Protocol, kS5620Protocol);
  map(A::Duration, kS5620Duration);
  map(A::SourceSize, kS5620Sent);
  map(A::DestinationSize, kS5620Received);
  map(A::Status, kS5620Result);
  map(A::StatusCode, kS5620Result);
  if (EqualsText(daemon_, "kernel")) {
    SetIndex(A::Resource, -1);
    map(A::User, kS5620SourceName);
    map(A::Site, kS5620DestinationName);
  } else if (EqualsText(daemon_, "smtpd")) {
    SetIndex(A::Resource, -1);
    // `map` leaves an attribute alone when its field is empty, so without this the destination
    // name would stand in for a missing target.
    SetIndex(A::Site, -1);
    map(A::Site, kS5620Target);
    map(A::User, Field(kS5620User).empty() ? kS5620SourceName : kS5620User);
  } else {
    map(A::Resource, kS5620Target);
    SetIndex(A::Site, -1);
    map(A::User, kS5620SourceName);
  }
  ComputeHighestIndex();
  valid_ = false;
  for (const A side : {A::User, A::UserIP, A::UserPort, A::Site, A::SiteIP, A::SitePort}) {
    valid_ = valid_ || GetIndex(side) >= 0;
  }
}

bool TSymantecSGS5620Format::IsValid() {
  return valid_ && (EqualsText(daemon_, "smtpd") || EqualsText(daemon_, "httpd") ||
                    EqualsText(daemon_, "kernel"));
}

// The last of two or more blanks divides date and time: "Jan 12 2006 10:11:12" gives "Jan 12 2006"
// and "10:11:12". Truncation keeps a part of a day out of the sum.
TDateTime TSymantecSGS5620Format::GetDateTime() {
  if (std::count(date_time_.begin(), date_time_.end(), ' ') < 2) return DateToDateTime(date_time_);
  std::string_view date = date_time_;
  const std::string_view time = SplitAtLastChar(date, ' ');
  return std::trunc(ParseDate(date)) + ParseTime(time);
}

int TSymantecSGS5620Format::GetStatusCode() {
  if (GetIndex(A::StatusCode) < 0) return 0;
  return ParseIntDef(CutAtChar(GetField(A::StatusCode), ' '), 0);
}

// A missing result counts as success. One without a leading number reads as code 0, outside 200 to
// 399, and counts as failed.
int TSymantecSGS5620Format::GetStatus() {
  if (GetIndex(A::Status) < 0) return kStatusSuccessful;
  const int code = GetStatusCode();
  return code < 200 || code > 399 ? kStatusFailed : kStatusSuccessful;
}

uint32_t TSymantecSGS5620Format::GetDuration() {
  if (GetIndex(A::Duration) < 0) return 0;
  // Seconds: a long one would wrap as milliseconds in 32 bits.
  return ClampedMilliseconds(static_cast<double>(ParseIntDef(GetField(A::Duration), 0)) * 1000);
}

// For smtpd the text between the first "<" and the next ">" is taken, so "x <abc>, y" gives "abc".
// Without the ">" the whole value is trimmed, and "<abc" still gives "abc".
std::string_view TSymantecSGS5620Format::SideText(std::string_view value) const {
  if (EqualsText(daemon_, "smtpd")) {
    const std::size_t open = value.find('<');
    const std::size_t close = open == std::string_view::npos ? open : value.find('>', open);
    if (close != std::string_view::npos) value = value.substr(open + 1, close - open - 1);
  }
  return TrimChars(value, Symantec5620SideTrim());
}

std::string_view TSymantecSGS5620Format::GetSite() {
  return GetIndex(A::Site) < 0 ? GetField(A::Site) : SideText(GetField(A::Site));
}

std::string_view TSymantecSGS5620Format::GetUser() {
  return GetIndex(A::User) < 0 ? GetField(A::User) : SideText(GetField(A::User));
}
