#include "loader/formats/SonicWallFormats.h"

#include <cstddef>

#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"

namespace {

constexpr TCharSet kSonicWallFieldEnds(std::string_view("\t -"));
constexpr TCharSet kSonicWallBlanks(std::string_view("\t "));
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

}  // namespace

// --- TSonicWallFormat -------------------------------------------------------------

TSonicWallFormat::TSonicWallFormat() {
  SetSeparator(kSonicWallSeparator);
  SetKeepEmpty(true);
  SetEmptyValue("");
}

bool TSonicWallFormat::Recognise(std::string_view head) {
  return SonicWallLeadEnd(head) < head.size();
}

bool TSonicWallFormat::ParseLine(std::string_view line, THit& hit) {
  if (line.find("Log successfully sent via email") != std::string_view::npos) return false;
  return inherited::ParseLine(line, hit);
}

void TSonicWallFormat::Split(std::string_view line) {
  line_ = line;
  const std::span<std::string_view> fields = GetFields();
  const int count = SplitByString(line, kSonicWallSeparator, fields, true);
  for (int i = 0; i < count; ++i) fields[i] = TrimChars(fields[i], kSonicWallFieldEnds);
  SetFieldCount(count);
}

bool TSonicWallFormat::IsValid() {
  if (FieldCount() <= 3) return false;
  const std::string_view first = Field(0);
  for (const std::string_view header : {"Subject:", "Date:", "From:", "To:", "SonicWALL"}) {
    if (BeginsWithText(first, header)) return false;
  }
  return true;
}

TSonicWallFormat::TSide TSonicWallFormat::ReadSide(std::string_view field) {
  field = TrimChars(field, kSonicWallBlanks);
  for (const std::string_view label : {"Source:", "Destination:"}) {
    if (BeginsWithText(field, label)) {
      field.remove_prefix(label.size());
      break;
    }
  }
  std::string_view parts[4];
  int count = 0;
  while (!field.empty() && count < 4) {
    const std::string_view part = TrimChars(NextToken(field, ','), kSonicWallBlanks);
    if (!part.empty()) parts[count++] = part;
  }
  TSide side{parts[0], parts[1], parts[2]};
  if (EqualsText(parts[2], "WAN") || EqualsText(parts[2], "LAN")) side.name = parts[3];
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
    hit.ApplyURL(TrimChars(line_.substr(from), kSonicWallFieldEnds));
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
  return BeginsWithText(code, "Code:") ? code.substr(5) : std::string_view();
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
