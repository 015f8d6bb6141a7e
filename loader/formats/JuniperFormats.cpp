/*
 * Maps comma-separated columns to hit attributes by zero-based position and reads the date and
 * both ports with its own getters. The two port getters share a view that ParseLine clears.
 */
#include "loader/formats/JuniperFormats.h"

#include "loader/LoaderSupport.h"

TJuniperM20Format::TJuniperM20Format() {
  SetSeparator(",");
  using A = TIndexAttribute;
  SetIndex(A::Date, 0);
  SetIndex(A::Duration, 1);
  SetIndex(A::Protocol, 3);
  SetIndex(A::SitePort, 5);
  SetIndex(A::SourceSize, 6);
  SetIndex(A::UserIP, 7);
  SetIndex(A::Resource, 8);
}

bool TJuniperM20Format::ParseLine(std::string_view line, THit& hit) {
  user_port_ = {};
  return inherited::ParseLine(line, hit);
}

TDateTime TJuniperM20Format::GetDateTime() {
  return DateToDateTime(GetField(TIndexAttribute::Date));
}

int TJuniperM20Format::GetSitePort() {
  const std::string_view ports = GetField(TIndexAttribute::SitePort);
  // From "1025:80" the user's part "1025" is kept and 80 is returned.
  user_port_ = CutAtChar(ports, ':');
  return ParseIntDefText(CutAfterChar(ports, ':'), 0);
}

int TJuniperM20Format::GetUserPort() { return ParseInt(user_port_); }
