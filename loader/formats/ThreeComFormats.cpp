/*
 * Turns one tab-separated firewall record into the values of a hit, each worked out when asked
 * for. The two address getters share ReadSide, which also leaves the side's port text in a member
 * as a view into the line. The port getters convert that text, so for each line the address getter
 * of a side has to run before its port getter.
 */
#include "loader/formats/ThreeComFormats.h"

#include "foundation/support/AdvConversions.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"

namespace {

// A cut at the first `c`: the parts before and after it, both empty when
// there is none.
void ThreeComCut(std::string_view text, char c, std::string_view& before, std::string_view& after) {
  const std::size_t at = text.find(c);
  if (at == std::string_view::npos) {
    before = after = {};
    return;
  }
  before = text.substr(0, at);
  after = text.substr(at + 1);
}

}  // namespace

T3ComFirewallFormat::T3ComFirewallFormat() { SetSeparator("\t"); }

bool T3ComFirewallFormat::IsValid() { return FieldCount() == 5 || FieldCount() == 6; }

TDateTime T3ComFirewallFormat::GetDateTime() {
  static constexpr TCharSet kThreeComEnds(" -");
  std::string_view date;
  std::string_view time;
  ThreeComCut(TrimChars(Field(1), kThreeComEnds), ' ', date, time);
  return DateTimeOf(date, time);
}

int T3ComFirewallFormat::GetProtocol() {
  int protocol = ProtocolFromText(Field(5));
  if (protocol == kProtocolUnknown) {
    // Called for its side effect: it fills destination_port_ from this line. An empty text is then
    // passed over, as converting it would raise.
    GetSiteIP();
    if (!destination_port_.empty()) protocol = PortToProtocol(StringToInteger(destination_port_));
  }
  return protocol;
}

uint32_t T3ComFirewallFormat::ReadSide(std::string_view field, std::string_view& port) {
  static constexpr TCharSet kThreeComEnds(" -");
  static constexpr TCharSet kThreeComBlank(" ");
  std::string_view label;
  std::string_view side;
  ThreeComCut(TrimChars(field, kThreeComEnds), ':', label, side);
  std::string_view address;
  std::string_view rest;
  ThreeComCut(side, ',', address, rest);
  std::string_view rest_after;
  ThreeComCut(rest, ',', port, rest_after);
  port = TrimChars(port, kThreeComBlank);
  // Read as written: a blank before the address leaves none.
  if (address.empty() || address.front() < '0' || address.front() > '9') return 0;
  return ParseIP(address);
}

uint32_t T3ComFirewallFormat::GetUserIP() { return ReadSide(Field(3), source_port_); }

uint32_t T3ComFirewallFormat::GetSiteIP() { return ReadSide(Field(4), destination_port_); }

int T3ComFirewallFormat::GetUserPort() { return StringToInteger(source_port_); }

int T3ComFirewallFormat::GetSitePort() { return StringToInteger(destination_port_); }
