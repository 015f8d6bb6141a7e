#include "loader/formats/SonicWallFormats.h"

#include <cstddef>
#include <cstring>

#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"

namespace {

// The fields a line's getters read: the date, the two ends, the code and
// the URL's start (the URL itself is the rest of the line).
constexpr int kSonicWallReadFields = 7;

bool IsSonicWallBlank(char c) { return c == ' ' || c == '\t'; }
bool IsSonicWallFieldEnd(char c) { return c == ' ' || c == '\t' || c == '-'; }

// `text` without the characters `is_end` takes at either end.
template <class IsEnd>
std::string_view SonicWallTrim(std::string_view text, IsEnd is_end) {
  std::size_t first = 0, last = text.size();
  while (first < last && is_end(text[first])) ++first;
  while (last > first && is_end(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// Whether `text` begins with `word` in any case: the ASCII letters compared
// without case, every other character exactly.
bool SonicWallBegins(std::string_view text, std::string_view word) {
  if (text.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char w = word[i];
    const char c = text[i];
    const bool letter = (w | 0x20) >= 'a' && (w | 0x20) <= 'z';
    if (letter ? (c | 0x20) != (w | 0x20) : c != w) return false;
  }
  return true;
}

constexpr std::string_view kSonicWallSeparator = " -";

// The head's lines that begin with "SonicWall" (any case), each with its
// line end, passed over; where the first other line begins.
std::size_t SonicWallLeadEnd(std::string_view head) {
  std::size_t at = 0;
  while (at < head.size() && BeginsWithText(head.substr(at), "SonicWall")) {
    const std::size_t end = head.find_first_of("\r\n", at);
    if (end == std::string_view::npos) return head.size();
    at = end + 1;
    if (head[end] == '\r' && at < head.size() && head[at] == '\n') ++at;
  }
  return at;
}

// Whether `line` is a message of the device's name=value syslog, which
// opens with the word "id=firewall": bare, behind its priority ("<134>") or
// behind a collector's head. The event log's lines never hold that word.
bool IsSonicWallNamedValueLine(std::string_view line) {
  constexpr std::string_view kOpening = "id=firewall";
  for (std::size_t at = line.find(kOpening); at != std::string_view::npos;
       at = line.find(kOpening, at + 1)) {
    const std::size_t end = at + kOpening.size();
    const bool word_start = at == 0 || IsSonicWallBlank(line[at - 1]) || line[at - 1] == '>';
    if (word_start && (end == line.size() || IsSonicWallBlank(line[end]))) return true;
  }
  return false;
}

}  // namespace

// --- TSonicWallFormat -------------------------------------------------------------

TSonicWallFormat::TSonicWallFormat() {
  SetSeparator(kSonicWallSeparator);
  SetKeepEmpty(true);
  SetEmptyValue("");
}

bool TSonicWallFormat::Recognise(std::string_view head) {
  const std::size_t start = SonicWallLeadEnd(head);
  if (start >= head.size()) return false;
  // The name=value syslog of current devices is the hardware format's: this
  // one reads none of its lines.
  const std::string_view first = head.substr(start);
  return !IsSonicWallNamedValueLine(first.substr(0, first.find_first_of("\r\n")));
}

bool TSonicWallFormat::ParseLine(std::string_view line, THit& hit) {
  if (line.find("Log successfully sent via email") != std::string_view::npos) return false;
  return inherited::ParseLine(line, hit);
}

int TSonicWallFormat::SplitAtSeparator(std::string_view line, std::span<std::string_view> fields) {
  // The separator's second character is the rarer: find it, then look back.
  const char* const data = line.data();
  const std::size_t size = line.size();
  std::size_t start = 0;
  int count = 0;
  const int capacity = static_cast<int>(fields.size());
  while (start < size && count < capacity) {
    std::size_t dash = start + 1;
    while (dash < size) {
      const void* found = std::memchr(data + dash, '-', size - dash);
      if (found == nullptr) {
        dash = size;
        break;
      }
      dash = static_cast<std::size_t>(static_cast<const char*>(found) - data);
      if (data[dash - 1] == ' ') break;
      ++dash;
    }
    if (dash >= size) {
      fields[count++] = line.substr(start);
      break;
    }
    fields[count++] = line.substr(start, dash - 1 - start);
    start = dash + 1;
  }
  return count;
}

void TSonicWallFormat::Split(std::string_view line) {
  line_ = line;
  const std::span<std::string_view> fields = GetFields();
  const int count = SplitAtSeparator(line, fields);
  // Only the fields the getters read are trimmed: the others are never read.
  for (int i = 0; i < count && i < kSonicWallReadFields; ++i) {
    fields[i] = SonicWallTrim(fields[i], IsSonicWallFieldEnd);
  }
  SetFieldCount(count);
}

bool TSonicWallFormat::IsValid() {
  if (FieldCount() <= 3) return false;
  const std::string_view first = Field(0);
  // A dated line begins with a digit; only a word can be a mail header.
  if (first.empty() || (first.front() >= '0' && first.front() <= '9')) return true;
  for (const std::string_view header : {"Subject:", "Date:", "From:", "To:", "SonicWALL"}) {
    if (SonicWallBegins(first, header)) return false;
  }
  return true;
}

TSonicWallFormat::TSide TSonicWallFormat::ReadSide(std::string_view field) {
  field = SonicWallTrim(field, IsSonicWallBlank);
  for (const std::string_view label : {"Source:", "Destination:"}) {
    if (SonicWallBegins(field, label)) {
      field.remove_prefix(label.size());
      break;
    }
  }
  std::string_view parts[4];
  int count = 0;
  std::size_t start = 0;
  while (start < field.size() && count < 4) {
    std::size_t end = start;
    while (end < field.size() && field[end] != ',') ++end;
    const std::string_view part = SonicWallTrim(field.substr(start, end - start), IsSonicWallBlank);
    if (!part.empty()) parts[count++] = part;
    start = end + 1;
  }
  TSide side{parts[0], parts[1], parts[2]};
  if (parts[2].size() == 3 && (SonicWallBegins(parts[2], "WAN") || SonicWallBegins(parts[2], "LAN"))) {
    side.name = parts[3];
  }
  return side;
}

bool TSonicWallFormat::GetUserDetails(THit& hit) {
  const TSide source = ReadSide(Field(2));
  hit.SetSource(source.name);
  hit.SetSourceAddress(ParseIP(source.address));
  hit.SetSourcePort(static_cast<uint16_t>(ParseInt(source.port)));
  return true;
}

bool TSonicWallFormat::GetSiteDetails(THit& hit) {
  const TSide destination = ReadSide(Field(3));
  hit.SetDestination(destination.name);
  hit.SetDestinationAddress(ParseIP(destination.address));
  hit.SetDestinationPort(static_cast<uint16_t>(ParseInt(destination.port)));
  if (FieldCount() > 6) {
    // The URL may hold the separator: it is the rest of the line.
    const std::string_view url = Field(6);
    const std::size_t from = static_cast<std::size_t>(url.data() - line_.data());
    hit.ApplyURL(SonicWallTrim(line_.substr(from), IsSonicWallFieldEnd));
  } else {
    GetUnspecified(unspecified_);
    hit.SetDestination(destination.address);
    hit.SetResource(unspecified_);
    hit.SetQuery({});
  }
  const int protocol = PortToProtocol(hit.DestinationPort());
  hit.SetProtocol(static_cast<uint8_t>(protocol == kProtocolUnknown ? kProtocolHTTP : protocol));
  return true;
}

TDateTime TSonicWallFormat::GetDateTime() { return DateToDateTime(Field(0)); }

int TSonicWallFormat::GetStatus() { return kStatusFailed; }

std::string_view TSonicWallFormat::GetProfile() {
  if (FieldCount() < 5) return {};
  std::string_view code = Field(4);
  code.remove_prefix(std::min(code.find_first_not_of(" \t"), code.size()));
  return SonicWallBegins(code, "Code:") ? code.substr(5) : std::string_view();
}

// --- TSonicWallMiscFormat ---------------------------------------------------------

TSonicWallMiscFormat::TSonicWallMiscFormat() { SetSeparator("="); }

bool TSonicWallMiscFormat::Recognise(std::string_view head) {
  return head.find("Syslog") != std::string_view::npos;
}

bool TSonicWallMiscFormat::IsValid() { return FieldCount() > 11; }

TDateTime TSonicWallMiscFormat::GetDateTime() {
  static constexpr TCharSet kQuotes(std::string_view("\""));
  const std::string_view value = TrimChars(Field(3), kQuotes);
  const std::size_t quote = value.find('"');
  date_text_ = quote == std::string_view::npos ? std::string_view() : value.substr(0, quote);
  return DateToDateTime(date_text_);
}

uint32_t TSonicWallMiscFormat::GetUserIP() {
  const std::string_view field = Field(9);
  return ContainsChar(field, ':') ? ParseIP(CutAtChar(field, ':')) : 0;
}

uint32_t TSonicWallMiscFormat::GetSiteIP() {
  const std::string_view field = Field(10);
  return ContainsChar(field, ':') ? ParseIP(CutAtChar(field, ':')) : 0;
}

// --- TSonicWallHardwareFormat -----------------------------------------------------

bool TSonicWallHardwareFormat::GetSiteDetails(THit& hit) {
  inherited::GetSiteDetails(hit);
  if (hit.Protocol() == kProtocolUnknown) {
    hit.SetProtocol(static_cast<uint8_t>(PortToProtocol(hit.DestinationPort())));
  }
  return true;
}

std::string_view TSonicWallHardwareFormat::DateText() {
  std::string_view time = Field(kTimeField);
  if (time.ends_with(" UTC")) time.remove_suffix(4);
  return time;
}

TDateTime TSonicWallHardwareFormat::GetDateTime() { return DateToDateTime(DateText()); }
