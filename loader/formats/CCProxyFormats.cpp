/*
 * Makes one successful HTTP hit of each eight-field line, joining the date and time from two
 * bracketed fields and taking the destination from the URL.
 */
#include "loader/formats/CCProxyFormats.h"

#include <cmath>

#include "loader/DateParsers.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"
#include "model/loaders/DateTimeSupport.h"

TCCProxyFormat::TCCProxyFormat() { SetSeparator(" "); }

bool TCCProxyFormat::ParseLine(std::string_view line, THit& hit) {
  SetFieldCount(0);
  Split(line);
  if (FieldCount() != 8) return false;
  hit.Clear();
  hit.SetProtocol(kProtocolHTTP);
  hit.SetSource(Field(3));
  hit.SetSourceAddress(ParseIP(Field(2)));
  static const TCharSet kCCProxyOpening("[");
  static const TCharSet kCCProxyClosing("]");
  const TDateTime date = DateParser().Convert(TrimChars(Field(0), kCCProxyOpening));
  const TDateTime time = StrToTimeOfDay(TrimChars(Field(1), kCCProxyClosing));
  // The day comes from one value and the time of day from the other: any fraction of the date and
  // any whole days of the time are dropped.
  hit.SetDateTime(AdjustDateTime(std::trunc(date) + (time - std::trunc(time))));
  hit.ApplyURL(Field(6));
  // Must follow ApplyURL, as it reads the destination back from the hit.
  hit.SetDestinationAddress(ParseIP(hit.Destination()));
  hit.SetStatus(kStatusSuccessful);
  return true;
}
