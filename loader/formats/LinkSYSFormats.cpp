/*
 * Turns blank-separated router lines into hits in two steps. The inherited parse fills the hit
 * from fixed columns, and for connection lines the two address:port fields then overwrite both
 * sides. The second step relies on the split fields still being there after the inherited call.
 */
#include "loader/formats/LinkSYSFormats.h"

#include "loader/DottedAddresses.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"

namespace {

constexpr std::string_view kLinkSYSHeading = "Date Time Src Src_Port Dest Dest_Port";

}  // namespace

TLinkSYSFormat::TLinkSYSFormat() {
  SetSeparator(" ");
  using A = TIndexAttribute;
  SetIndex(A::Date, 0);
  SetIndex(A::Time, 1);
  SetIndex(A::User, 2);
  SetIndex(A::Site, 4);
  SetIndex(A::SitePort, 5);
}

bool TLinkSYSFormat::IsValid() { return FieldCount() > 4; }

bool TLinkSYSFormat::ParseLine(std::string_view line, THit& hit) {
  if (line.find(kLinkSYSHeading) != std::string_view::npos) return false;
  if (!inherited::ParseLine(line, hit)) return false;
  if (FieldCount() <= 6 || !EqualsText(Field(3), "from")) return true;
  // Each address is spelt with its port: the side's text is the address,
  // read as IPv4 as the framework reads a side's text.
  const std::string_view source = Field(4);
  const std::string_view user = CutAtChar(source, ':');
  hit.SetSourcePort(static_cast<uint16_t>(ParseInt(CutAfterChar(source, ':'))));
  hit.SetSource(user);
  hit.SetSourceAddress(ReadDottedAddress(user));
  const std::string_view destination = Field(6);
  const std::string_view site = CutAtChar(destination, ':');
  const int port = ParseInt(CutAfterChar(destination, ':'));
  hit.SetDestinationPort(static_cast<uint16_t>(port));
  hit.SetDestination(site);
  hit.SetDestinationAddress(ReadDottedAddress(site));
  if (hit.Protocol() == kProtocolUnknown) hit.SetProtocol(static_cast<uint8_t>(PortToProtocol(port)));
  return true;
}
