/*
 * Reads two firewall layouts into hits, both taking the protocol from the destination port where
 * that port is known. The first searches the raw line for named values, so Split has to run before
 * GetAddresses and GetStatus: it leaves them the line and the blocked flag. The second works by
 * field number, with IsValid guarding against short lines, and trims the blanks that pad its
 * columns.
 */
#include "loader/formats/ZyxelFormats.h"

#include <algorithm>

#include "loader/LineCursors.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"

namespace {

// In "  80 " the first and last non-blanks are at 2 and 3, which gives a length of 2. Text of
// blanks alone returns an empty view.
std::string_view ZyxelTrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

// --- TZyxelFirewallFormat --------------------------------------------------------

void TZyxelFirewallFormat::Split(std::string_view line) {
  // This is a view, not a copy, so it holds only as long as the caller's line does.
  line_ = line;
  blocked_ = line.find("BLOCK") != std::string_view::npos;
  inherited::Split(line);
}

bool TZyxelFirewallFormat::GetAddresses(THit& hit) {
  // One cursor serves both sides and moves forward, so "dst=" is looked for beyond the "src="
  // value already read.
  TLineCursor cursor(line_);
  // Past the name and the value's opening quote; a side whose value has no
  // ":" is left unset.
  const auto side = [&](std::string_view name, std::string_view& host, std::string_view& port) {
    if (!cursor.SkipPast(name) || !cursor.Contains(":")) return false;
    SplitHostAndPort(cursor.ScanTo(' '), ':', host, port);
    return true;
  };
  std::string_view host, port;
  if (side("src=", host, port)) {
    hit.SetSource(host);
    hit.SetSourceAddress(ParseIP(host));
    hit.SetSourcePort(static_cast<uint16_t>(ParseInt(port)));
  }
  if (side("dst=", host, port)) {
    hit.SetDestination(host);
    hit.SetDestinationAddress(ParseIP(host));
    // The port is kept as an int for the protocol lookup and narrowed to 16 bits only for the hit.
    const int site_port = ParseInt(port);
    hit.SetDestinationPort(static_cast<uint16_t>(site_port));
    const int protocol = PortToProtocol(site_port);
    hit.SetProtocol(static_cast<uint8_t>(protocol != kProtocolUnknown ? protocol : GetProtocol()));
  }
  // Dropping the view keeps it from outliving the line. It also means that a second call finds no
  // addresses until Split has run again.
  line_ = {};
  return true;
}

int TZyxelFirewallFormat::GetStatus() { return blocked_ ? kStatusBlocked : kStatusSuccessful; }

// --- TZyxelFirewall2Format -------------------------------------------------------

TZyxelFirewall2Format::TZyxelFirewall2Format() {
  SetSeparator("|");
  using A = TIndexAttribute;
  // Field 0 is not mapped. The highest mapped field is 4, so IsValid needs at least five fields on
  // the line.
  SetIndex(A::Date, 1);
  SetIndex(A::User, 2);
  SetIndex(A::Site, 3);
  SetIndex(A::Status, 4);
}

bool TZyxelFirewall2Format::Recognise(std::string_view head) {
  // Four "|" part five fields, just enough for the constructor's highest index of 4.
  return std::count(head.begin(), head.end(), '|') > 3;
}

bool TZyxelFirewall2Format::IsValid() { return HighestIndex() < FieldCount(); }

bool TZyxelFirewall2Format::GetAddresses(THit& hit) {
  std::string_view host, port;
  if (const std::string_view user = GetField(TIndexAttribute::User); ContainsChar(user, ':')) {
    // The outer trim cannot reach blanks after the colon: "host: 80" splits into "host" and " 80",
    // so the port is trimmed again before it is parsed.
    SplitHostAndPort(ZyxelTrimBlanks(user), ':', host, port);
    hit.SetSource(host);
    hit.SetSourceAddress(ParseIP(host));
    hit.SetSourcePort(static_cast<uint16_t>(ParseInt(ZyxelTrimBlanks(port))));
  }
  if (const std::string_view site = GetField(TIndexAttribute::Site); ContainsChar(site, ':')) {
    SplitHostAndPort(ZyxelTrimBlanks(site), ':', host, port);
    hit.SetDestination(host);
    hit.SetDestinationAddress(ParseIP(host));
    const int site_port = ParseInt(ZyxelTrimBlanks(port));
    hit.SetDestinationPort(static_cast<uint16_t>(site_port));
    // An unknown port leaves the protocol already on the hit as it is.
    if (const int protocol = PortToProtocol(site_port); protocol != kProtocolUnknown) {
      hit.SetProtocol(static_cast<uint8_t>(protocol));
    }
  }
  return true;
}

TDateTime TZyxelFirewall2Format::GetDateTime() {
  return DateToDateTime(ZyxelTrimBlanks(GetField(TIndexAttribute::Date)));
}

int TZyxelFirewall2Format::GetStatus() {
  // A search rather than a comparison lets padding or further text stand around the word, as in "
  // BLOCKED ".
  return GetField(TIndexAttribute::Status).find("BLOCK") != std::string_view::npos
             ? kStatusBlocked
             : kStatusSuccessful;
}
