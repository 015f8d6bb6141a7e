/*
 * Reads a proxy log by field positions fixed in the constructor, then corrects what the base parse
 * stored. ParseLine refuses a line before splitting it unless it begins with "HTTP", and
 * afterwards parts the client's address from its port. DateText and GetHTTPMethod drop the bracket
 * and quote that splitting at blanks leaves on their fields.
 */
#include "loader/formats/NetProxyFormats.h"

#include "loader/DottedAddresses.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"

using A = TIndexAttribute;

TNetProxyFormat::TNetProxyFormat() {
  SetSeparator(" ");
  SetEmptyValue("-");
  // Two blanks in a row count as an empty field, so the positions below still hold.
  SetKeepEmpty(true);
  SetIndex(A::User, 1);
  SetIndex(A::UserIP, 1);
  SetIndex(A::Date, 2);
  SetIndex(A::Action, 4);
  SetIndex(A::HTTPMethod, 4);
  SetIndex(A::Resource, 5);
  SetIndex(A::Protocol, 5);
  SetIndex(A::Status, 7);
  SetIndex(A::StatusCode, 7);
  SetIndex(A::SourceSize, 8);
}

bool TNetProxyFormat::ParseLine(std::string_view line, THit& hit) {
  if (!BeginsWithText(line, "HTTP")) return false;
  if (!inherited::ParseLine(line, hit)) return false;
  const std::string_view user = GetField(A::User);
  // One ":" only: an IPv6 address keeps its text.
  const std::size_t colon = user.find(':');
  if (colon != std::string_view::npos && user.find(':', colon + 1) == std::string_view::npos) {
    const std::string_view address = user.substr(0, colon);
    // A client "a:3128" gives source "a" and port 3128; a port that is no number becomes 0.
    hit.SetSourcePort(static_cast<uint16_t>(ParseIntDef(user.substr(colon + 1), 0)));
    hit.SetSource(address);
    hit.SetSourceAddress(ReadDottedAddress(address));
  }
  return true;
}

bool TNetProxyFormat::IsValid() {
  return BeginsWithText(Field(0), "HTTP") && inherited::IsValid();
}

std::string_view TNetProxyFormat::DateText() {
  std::string_view date = GetField(A::Date);
  if (date.starts_with('[')) date.remove_prefix(1);
  return date;
}

TDateTime TNetProxyFormat::GetDateTime() { return DateToDateTime(DateText()); }

std::string_view TNetProxyFormat::GetHTTPMethod() {
  std::string_view method = GetField(A::HTTPMethod);
  if (method.starts_with('"')) method.remove_prefix(1);
  return method.empty() || method == EmptyValue() ? inherited::GetHTTPMethod() : method;
}
