#include "loader/formats/GeNUGateFormats.h"

#include "loader/DecimalFields.h"
#include "loader/LineCursors.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"
#include "model/loaders/DateTimeSupport.h"

TGeNUGateFirewallFormat::TGeNUGateFirewallFormat() { SetSeparator(" "); }

std::string_view TGeNUGateFirewallFormat::NamedValue(std::string_view message,
                                                     std::string_view name) {
  const std::size_t at = message.find(name);
  if (at == std::string_view::npos) return {};
  TLineCursor cursor(message.substr(at + name.size()));
  if (cursor.Peek() == '"') {
    cursor.Advance(1);
    return cursor.ScanTo('"');
  }
  return cursor.ScanTo(' ');
}

bool TGeNUGateFirewallFormat::ParseLine(std::string_view line, THit& hit) {
  if (line.find("wwwrelay[") == std::string_view::npos) return false;
  const std::size_t marker = line.find("]: ");
  if (marker == std::string_view::npos) return false;
  // The character after the marker is not the message's.
  const std::size_t from = marker + 4;
  const std::string_view message = from < line.size() ? line.substr(from) : std::string_view();
  TLineCursor cursor(message);
  std::string_view columns[3];
  for (std::string_view& column : columns) {
    while (cursor.Peek() == ' ') cursor.Advance(1);
    column = cursor.ScanTo(' ');
  }
  if (columns[2] != "request") return false;
  hit.Clear();
  hit.SetDateTime(UnixTimeToDateTime(columns[1]));
  hit.SetSourceAddress(ParseIP(NamedValue(message, "caddr=")));
  hit.SetSourcePort(static_cast<uint16_t>(ParseIntDefText(NamedValue(message, "cport="), 0)));
  hit.SetDestinationAddress(ParseIP(NamedValue(message, "saddr=")));
  hit.SetDestinationPort(static_cast<uint16_t>(ParseIntDefText(NamedValue(message, "sport="), 0)));
  hit.SetBytesIn(static_cast<uint32_t>(ParseIntDefText(NamedValue(message, "sin="), 0)));
  hit.SetBytesOut(static_cast<uint32_t>(ParseIntDefText(NamedValue(message, "sout="), 0)));
  hit.SetDuration(ReadDecimalSecondsAsMilliseconds(NamedValue(message, "duration="), true));
  hit.SetSource(NamedValue(message, "proxy_user="));
  hit.SetStatus(NamedValue(message, "status=") == "OK" ? kStatusSuccessful : kStatusFailed);
  hit.SetMethod(NamedValue(message, "method="));
  hit.ApplyURL(NamedValue(message, "url="));
  FixUpSide(hit, true);
  FixUpSide(hit, false);
  RequireDate(hit);
  return true;
}
