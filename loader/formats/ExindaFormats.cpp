/*
 * Turns each seven-field connection line into a successful hit, filling gaps in its ends and ports
 * from other values.
 */
#include "loader/formats/ExindaFormats.h"

#include "loader/LoaderSupport.h"
#include "loader/formats/WordTests.h"
#include "model/hits/Hits.h"

TExindaFormat::TExindaFormat() {
  SetSeparator(",");
  // An empty source or destination must keep its place, or the count of seven and the later
  // positions would shift.
  SetKeepEmpty(true);
  GetUnspecified(unspecified_);
}

bool TExindaFormat::Recognise(std::string_view head) {
  return WordBeginsNoCase(head, "Date, Source IP");
}

bool TExindaFormat::ParseLine(std::string_view line, THit& hit) {
  SetFieldCount(0);
  Split(line);
  hit.Clear();
  if (FieldCount() != 7 || AsciiEqualsIgnoreCase(Field(0), "Date")) return false;
  hit.SetDateTime(DateToDateTime(Field(0)));
  RequireDate(hit);

  const std::string_view destination = Field(2).empty() ? unspecified_ : Field(2);
  hit.SetDestination(destination);
  hit.SetDestinationAddress(ParseIP(destination));
  int port = ParseInt(Field(5));
  // A destination port of 0 with service port 443 gives 443; the protocol is looked up from the
  // port after this fallback.
  if (port == 0) port = ParseInt(Field(3));
  hit.SetDestinationPort(static_cast<uint16_t>(port));
  hit.SetProtocol(static_cast<uint8_t>(PortToProtocol(port)));
  hit.SetResource(unspecified_);

  const std::string_view source = Field(1).empty() ? unspecified_ : Field(1);
  hit.SetSource(source);
  hit.SetSourceAddress(ParseIP(source));
  hit.SetSourcePort(static_cast<uint16_t>(ParseInt(Field(4))));

  hit.SetBytesIn(static_cast<uint32_t>(ParseIntDef(Field(6), 0)));
  hit.SetStatus(kStatusSuccessful);
  return true;
}
