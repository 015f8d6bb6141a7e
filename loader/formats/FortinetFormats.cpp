#include "loader/formats/FortinetFormats.h"

#include "loader/LoaderSupport.h"
#include "loader/formats/WordTests.h"
#include "model/hits/Hits.h"

namespace {

// The prefix a relay puts before the device's message.
constexpr std::string_view kFortinetRelayPrefix = "WTSyslog[";

}  // namespace

bool TFortinetFormat::ParseLine(std::string_view line, THit& hit) {
  accepted_ = WordContains(line, "status=accept");
  return TGnatboxFormat::ParseLine(line, hit);
}

void TFortinetFormat::Split(std::string_view line) {
  if (WordBeginsNoCase(line, kFortinetRelayPrefix)) line.remove_prefix(kFortinetRelayPrefix.size());
  // The comma belongs to this line alone: the next line may come from
  // another writer of the same log.
  if (!WordContains(line, "\"date=")) {
    TGnatboxFormat::Split(line);
    return;
  }
  const std::string own(Separator());
  SetSeparator(",");
  TGnatboxFormat::Split(line);
  SetSeparator(own);
}

bool TFortinetFormat::GetAddresses(THit& hit) {
  const bool found = TGnatboxFormat::GetAddresses(hit);
  if (hit.Resource().empty() || WordContains(hit.Destination(), "N/A")) {
    const std::string_view host = ValueOf("hostname=");
    const std::string_view url = ValueOf("url=");
    // A line naming neither keeps the destination the addresses gave.
    if (!host.empty() || !url.empty()) {
      url_.assign(host);
      url_ += url;
      hit.ApplyURL(url_);
    }
  }
  return found;
}

int TFortinetFormat::GetStatus() { return accepted_ ? kStatusSuccessful : kStatusBlocked; }

int TFortinetFormat::GetProtocol() {
  for (const std::string_view name : {"dstport=", "dst_port=", "dport="}) {
    const std::string_view port = ValueOf(name);
    if (!port.empty()) return PortToProtocol(GnatboxInteger(port));
  }
  return kProtocolHTTP;
}

std::string_view TFortinetFormat::GetProfile() { return ValueOf("cat_desc="); }
