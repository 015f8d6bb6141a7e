/*
 * Turns the named values of one line into the parts of a hit: its two sides, protocol, status and
 * duration. The constructor installs the name table, and the readers then address values by their
 * position in it. The class adds no state of its own.
 */
#include "loader/formats/NetasqFormats.h"

#include <cmath>

#include "foundation/support/AdvConversions.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"

namespace {

// The order is binding: the field constants are positions in this table, so "srcport" must stay at
// 12, "dstport" at 13 and "proto" at 14.
constexpr std::string_view kNetasqNames[] = {"time", "user",     "src",     "dstname", "dst",
                                             "arg",  "result",   "service", "op",      "rcvd",
                                             "sent", "duration", "srcport", "dstport", "proto"};

}  // namespace

// While a base constructor runs, a virtual call cannot reach this class's override, so the table
// is installed here.
TNetasqFormat::TNetasqFormat() { InitNameTable(); }

void TNetasqFormat::InitNameTable() { SetNameTable(kNetasqNames); }

bool TNetasqFormat::GetUserDetails(THit& hit) {
  const std::string_view source = Field(kSourceField);
  const std::string_view user = Field(kUserField);
  hit.SetSource(user.empty() ? source : user);
  hit.SetSourceAddress(ParseIP(source));
  hit.SetSourcePort(static_cast<uint16_t>(ParseIntDef(Field(kNetasqSourcePortField), 0)));
  return true;
}

bool TNetasqFormat::GetSiteDetails(THit& hit) {
  hit.ApplyURL(Field(kURLField));
  std::string_view host;
  std::string_view port;
  SplitHostAndPort(Field(kDestField), ':', host, port);
  const std::string_view site = Field(kSiteField);
  hit.SetDestination(site.empty() ? host : site);
  hit.SetDestinationAddress(ParseIP(host));
  hit.SetDestinationPort(static_cast<uint16_t>(ParseIntDef(Field(kNetasqDestPortField), 0)));
  return true;
}

int TNetasqFormat::GetStatus() { return StatusFromCode(Field(kResultField)); }

int TNetasqFormat::GetProtocol() {
  int protocol = TWTSyslogFormat::GetProtocol();
  const std::string_view service = Field(kServiceField);
  if (protocol == kProtocolUnknown && ContainsChar(service, '/')) {
    protocol = ProtocolOfServicePort(service, true);
  }
  const std::string_view port = Field(kNetasqDestPortField);
  // Reached with a port only while the protocol is still Unknown, so a malformed port is an issue
  // only then; GetSiteDetails reads the same text as 0.
  if (protocol == kProtocolUnknown && IsPresent(port)) {
    protocol = PortToProtocol(StringToInteger(port));
  }
  if (protocol == kProtocolUnknown) protocol = ProtocolFromWord(Field(kNetasqWordField));
  return protocol;
}

uint32_t TNetasqFormat::GetDuration() {
  const double seconds = ParseFloat(Field(kDurationField));
  // The upper bound keeps the result within 32 bits: 4.2e6 seconds are 4,200,000,000 ms, below
  // 4,294,967,295. Zero, negative and larger values give 0.
  return seconds > 0 && seconds < 4.2e6 ? static_cast<uint32_t>(std::lround(seconds * 1000)) : 0;
}

int TNetasqFormat::GetStatusCode() { return ParseIntDef(Field(kResultField), 0); }
