/*
 * Turns the web relay's request lines into hits. ParseLine finds the message behind the syslog
 * head, checks its third word and takes the time from the second, then has NamedValues collect the
 * name=value fields. Those values are views into the line, so they are valid only as long as the
 * line's text.
 */
#include "loader/formats/GeNUGateFormats.h"

#include "loader/DecimalFields.h"
#include "loader/LineCursors.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"
#include "model/loaders/DateTimeSupport.h"

TGeNUGateFirewallFormat::TGeNUGateFirewallFormat() { SetSeparator(" "); }

void TGeNUGateFirewallFormat::NamedValues(
    std::string_view message, std::array<std::string_view, kGeNUGateNameCount>& values) {
  // Same order as TGeNUGateName, whose values index both this table and the results.
  static constexpr std::string_view kNames[kGeNUGateNameCount] = {
      "caddr=",    "cport=",      "saddr=",  "sport=",  "sin=", "sout=",
      "duration=", "proxy_user=", "status=", "method=", "url="};
  values.fill({});
  std::array<bool, kGeNUGateNameCount> found{};
  int missing = kGeNUGateNameCount;
  for (std::size_t equals = message.find('='); equals != std::string_view::npos && missing > 0;
       equals = message.find('=', equals + 1)) {
    const std::size_t end = equals + 1;
    for (int k = 0; k < kGeNUGateNameCount; ++k) {
      const std::string_view name = kNames[k];
      // The name is compared backwards from its "=", and one already found is skipped, so a later
      // "status=" inside a quoted URL does not replace the real one.
      if (found[k] || end < name.size() || message.substr(end - name.size(), name.size()) != name) {
        continue;
      }
      TLineCursor cursor(message.substr(end));
      if (cursor.Peek() == '"') {
        cursor.Advance(1);
        values[k] = cursor.ScanTo('"');
      } else {
        values[k] = cursor.ScanTo(' ');
      }
      found[k] = true;
      --missing;
      break;
    }
  }
}

bool TGeNUGateFirewallFormat::ParseLine(std::string_view line, THit& hit) {
  if (line.find("wwwrelay[") == std::string_view::npos) return false;
  const std::size_t marker = line.find("]: ");
  if (marker == std::string_view::npos) return false;
  // The character after the marker is not the message's.
  const std::size_t from = marker + 4;
  // For "wwwrelay[812]: -id 1781517600 request" the message starts at "id", which makes the
  // columns "id", "1781517600" and "request". The size check matters because substr throws when
  // its start lies past the end.
  const std::string_view message = from < line.size() ? line.substr(from) : std::string_view();
  TLineCursor cursor(message);
  std::string_view columns[3];
  for (std::string_view& column : columns) {
    while (cursor.Peek() == ' ') cursor.Advance(1);
    column = cursor.ScanTo(' ');
  }
  if (columns[2] != "request") return false;
  // Cleared only once the line is known to be a request; the rejections above leave the hit
  // untouched.
  hit.Clear();
  hit.SetDateTime(UnixTimeToDateTime(columns[1]));
  std::array<std::string_view, kGeNUGateNameCount> values;
  NamedValues(message, values);
  hit.SetSourceAddress(ParseIP(values[kClientAddress]));
  hit.SetSourcePort(static_cast<uint16_t>(ParseIntDefText(values[kClientPort], 0)));
  hit.SetDestinationAddress(ParseIP(values[kServerAddress]));
  hit.SetDestinationPort(static_cast<uint16_t>(ParseIntDefText(values[kServerPort], 0)));
  hit.SetBytesIn(static_cast<uint32_t>(ParseIntDefText(values[kBytesIn], 0)));
  hit.SetBytesOut(static_cast<uint32_t>(ParseIntDefText(values[kBytesOut], 0)));
  hit.SetDuration(ReadDecimalSecondsAsMilliseconds(values[kDuration], true));
  hit.SetSource(values[kUser]);
  // Anything but exactly "OK" counts as failed, a missing status included.
  hit.SetStatus(values[kStatus] == "OK" ? kStatusSuccessful : kStatusFailed);
  hit.SetMethod(values[kMethod]);
  hit.ApplyURL(values[kURL]);
  FixUpSide(hit, true);
  FixUpSide(hit, false);
  RequireDate(hit);
  return true;
}
