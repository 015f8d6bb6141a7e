/*
 * Reads two kinds of firewall log into hits. One Split picks the values out by name, the other
 * walks the line from marker to marker; both leave numbered fields and a count. IsValid tests that
 * count, and the getters for date, sides, protocol and status read the fields by number, so Split
 * must have run on the line before them.
 */
#include "loader/formats/IngateFormats.h"

#include <array>

#include "loader/LineCursors.h"
#include "loader/LoaderSupport.h"
#include "loader/NamePlaces.h"
#include "model/hits/Hits.h"

namespace {

constexpr std::string_view kIngateHeading = "DateTime, Source, Facility, Priority, Message";

// A name listed twice takes its later place: the sides' names (1 and 4) are
// never filled.
constexpr std::string_view kIngateNames[] = {"time", "src", "src",     "srcport",
                                             "dst",  "dst", "dstport", "proto"};

// Built at the first call and then shared by later lines.
const TNamePlaces& IngatePlaces() {
  static const TNamePlaces places(kIngateNames);
  return places;
}

std::string_view IngateUnquoted(std::string_view text) {
  while (!text.empty() && text.front() == '"') text.remove_prefix(1);
  while (!text.empty() && text.back() == '"') text.remove_suffix(1);
  return text;
}

// The user's (or site's) name, address and port from "host:port" or a
// bare host.
void IngateSide(TTextFormat& format, std::string_view text, THit& hit, bool user) {
  std::string_view host = text;
  uint16_t port = 0;
  if (ContainsChar(text, ':')) {
    host = CutAtChar(text, ':');
    port = static_cast<uint16_t>(format.ParseIntDef(CutAfterChar(text, ':'), 0));
  }
  const uint32_t address = format.ParseIP(host);
  if (user) {
    hit.SetSource(host);
    hit.SetSourceAddress(address);
    hit.SetSourcePort(port);
  } else {
    hit.SetDestination(host);
    hit.SetDestinationAddress(address);
    hit.SetDestinationPort(port);
  }
}

}  // namespace

// --- TIngateFirewallFormat -------------------------------------------------------

void TIngateFirewallFormat::Split(std::string_view line) {
  // Cleared first, so that a line refused below does not keep the eight fields of the line before
  // and pass IsValid.
  SetFieldCount(0);
  if (!BeginsWithText(line, "id=") || line.find("proto=") == std::string_view::npos) return;
  line_.clear();
  // Each round copies up to and including the next "msg=", or to the line's end, and then steps
  // over one opening quote. So msg="a b" becomes msg=a b" with the closing quote kept, and a line
  // with several messages is handled alike.
  for (std::size_t at = 0; at < line.size();) {
    const std::size_t message = line.find("msg=", at);
    const std::size_t end = message == std::string_view::npos ? line.size() : message + 4;
    line_.append(line.substr(at, end - at));
    at = end;
    if (at < line.size() && line[at] == '"') ++at;
  }
  const auto fields = GetFields().first(std::size(kIngateNames));
  SplitNamedValues(line_, fields, false, IngatePlaces());
  fields[1] = EmptyValue();
  fields[4] = EmptyValue();
  // The count is eight even when the line lacks some of the names.
  SetFieldCount(static_cast<int>(std::size(kIngateNames)));
}

// Split leaves either 0 or 8 fields, so this tells whether it took the line, not whether each
// value was there.
bool TIngateFirewallFormat::IsValid() { return FieldCount() > 7; }

TDateTime TIngateFirewallFormat::GetDateTime() { return DateToDateTime(Field(0)); }

bool TIngateFirewallFormat::GetUserDetails(THit& hit) {
  hit.SetSource(Field(1));
  hit.SetSourceAddress(ParseIP(Field(2)));
  hit.SetSourcePort(static_cast<uint16_t>(ParseInt(Field(3))));
  return true;
}

bool TIngateFirewallFormat::GetSiteDetails(THit& hit) {
  hit.SetDestination(Field(4));
  hit.SetDestinationAddress(ParseIP(Field(5)));
  hit.SetDestinationPort(static_cast<uint16_t>(ParseInt(IngateUnquoted(Field(6)))));
  return true;
}

int TIngateFirewallFormat::GetProtocol() {
  const std::string_view proto = Field(7);
  // A slash settles it: "80/tcp" is looked up by port 80, and the destination port's word is not
  // tried even if that port is unknown.
  if (ContainsChar(proto, '/')) return PortToProtocol(ParseInt(CutAtChar(proto, '/')));
  const int protocol = ServiceToProtocol(proto);
  return protocol != kProtocolUnknown ? protocol : ServiceToProtocol(IngateUnquoted(Field(6)));
}

// --- TIngateSyslogFirewallFormat -------------------------------------------------

bool TIngateSyslogFirewallFormat::Recognise(std::string_view head) {
  return head.find(kIngateHeading) != std::string_view::npos;
}

bool TIngateSyslogFirewallFormat::ParseLine(std::string_view line, THit& hit) {
  if (line.find(kIngateHeading) != std::string_view::npos ||
      line.find(" -> ") == std::string_view::npos ||
      line.find("last message repeated") != std::string_view::npos) {
    return false;
  }
  return inherited::ParseLine(line, hit);
}

void TIngateSyslogFirewallFormat::Split(std::string_view line) {
  // Each position runs from where it starts up to where the next marker
  // cuts it; a missing marker ends the reading with the positions found.
  std::array<std::string_view, 4> positions{};
  int found = 0;
  // Every way out of the reading goes through here, so the count always matches the positions
  // written.
  const auto finish = [&] {
    for (int i = 0; i < found; ++i) GetFields()[static_cast<std::size_t>(i)] = positions[i];
    SetFieldCount(found);
  };
  TLineCursor cursor(line);
  // These three skips and the one after them pass the export's own time, source, facility and
  // priority, so the date read is the one inside the message.
  for (int i = 0; i < 3; ++i) {
    if (!cursor.SkipPast(", ")) return finish();
  }
  if (!cursor.SkipAfter(",")) return finish();
  cursor.Advance(1);
  const std::size_t date_start = cursor.Position();
  // Two colons lead to the seconds: in "Oct 17 10:15:22 fw1" the scan then stops at the blank
  // after "22", and the date runs from "Oct" up to there.
  if (!cursor.SkipAfter(":") || !cursor.SkipAfter(":")) return finish();
  cursor.ScanTo(' ');
  positions[0] = line.substr(
      date_start, cursor.AtEnd() ? line.size() - date_start : cursor.Position() - 1 - date_start);
  found = 1;
  if (!cursor.SkipPast("netlogger: ") || !cursor.SkipAfter(" ")) return finish();
  // The first address is the user's when the message names a destination,
  // else the site's.
  const bool user_first = cursor.Contains("destination");
  const std::size_t first = user_first ? 1 : 2;
  const std::size_t second = user_first ? 2 : 1;
  positions[first] = cursor.ScanTo(' ');
  // With the site named first, position 1 is still empty here; a line ending at this point has two
  // fields, which IsValid refuses.
  found = 2;
  if (!cursor.SkipAfter(">")) return finish();
  cursor.Advance(1);
  positions[second] = cursor.ScanTo(' ');
  found = 3;
  if (!cursor.SkipAfter(": ")) return finish();
  positions[3] = cursor.Rest();
  found = 4;
  finish();
}

// Date, user and site must all have been found; the result may be missing.
bool TIngateSyslogFirewallFormat::IsValid() { return FieldCount() > 2; }

TDateTime TIngateSyslogFirewallFormat::GetDateTime() { return DateOf(Field(0)); }

bool TIngateSyslogFirewallFormat::GetUserDetails(THit& hit) {
  IngateSide(*this, Field(1), hit, true);
  return true;
}

bool TIngateSyslogFirewallFormat::GetSiteDetails(THit& hit) {
  IngateSide(*this, Field(2), hit, false);
  return true;
}

int TIngateSyslogFirewallFormat::GetStatus() {
  // The whole rest of the line must equal the word, case included; "accepted" or trailing text
  // counts as blocked.
  return Field(3) == "Accepted" ? kStatusSuccessful : kStatusBlocked;
}
