/*
 * Tells a CSM blocking log from the proxy log by its head and maps its columns to attributes. The
 * getters then turn the raw date and action columns into the values a hit needs.
 */
#include "loader/formats/CSMFormats.h"

#include "loader/DateParsers.h"
#include "model/loaders/DateTimeSupport.h"

using A = TIndexAttribute;

bool TCSMBlockingFormat::Recognise(std::string_view head) {
  std::size_t at = 0;
  for (int blanks = 0; blanks < 3 && at < head.size(); ++at) {
    if (head[at] == ' ') ++blanks;
  }
  return at >= head.size() || head[at] != '[';
}

TCSMBlockingFormat::TCSMBlockingFormat() {
  SetSeparator(" ");
  SetIndex(A::Date, 0);
  SetIndex(A::Time, 1);
  SetIndex(A::Protocol, 2);
  SetIndex(A::SitePort, 4);
  SetIndex(A::User, 5);
  SetIndex(A::UserIP, 6);
  SetIndex(A::Profile, 8);
  SetIndex(A::Action, 9);
  // Shares column 9 with the action; GetHTTPMethod removes the marker.
  SetIndex(A::HTTPMethod, 9);
  SetIndex(A::Resource, 10);
}

// Column 10, the highest one mapped by default, needs eleven fields.
bool TCSMBlockingFormat::IsValid() { return FieldCount() > 10; }

TDateTime TCSMBlockingFormat::GetDate() {
  return StrToDateTimeAs(GetField(A::Date), DateParser().GetIndices());
}

std::string_view TCSMBlockingFormat::GetHTTPMethod() {
  const std::string_view action = GetField(A::HTTPMethod);
  // "!GET" gives "GET"; an empty action is returned as it is, since substr(1) would throw on it.
  return action.empty() ? action : action.substr(1);
}
