/*
 * Reads proxy log lines by fixed field places and overrides the steps that take more than a field
 * copy. The date loses its bracket and is read in the order the loader has set, and the site comes
 * from the URL first and then from the site field. Client name and client address share field 0.
 */
#include "loader/formats/SambarFormats.h"

#include "loader/DateParsers.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"
#include "model/loaders/DateTimeSupport.h"

using A = TIndexAttribute;

TSambarProxyFormat::TSambarProxyFormat() {
  SetSeparator(" ");
  SetIndex(A::User, 0);
  SetIndex(A::UserIP, 0);
  SetIndex(A::Site, 4);
  SetIndex(A::Resource, 5);
}

// Fields 0 to 4 have to be there, which covers date and site; the URL in field 5 may be absent.
bool TSambarProxyFormat::IsValid() { return FieldCount() > 4; }

std::string_view TSambarProxyFormat::DateText() {
  std::string_view date = Field(3);
  if (date.starts_with('[')) date.remove_prefix(1);
  return date;
}

TDateTime TSambarProxyFormat::GetDateTime() {
  TDateTime value = 0;
  if (!TryStrToDateTimeAs(DateText(), DateParser().GetIndices(), value)) return 0;
  return value;
}

bool TSambarProxyFormat::GetSiteDetails(THit& hit) {
  hit.ApplyURL(GetField(A::Resource));
  const std::string_view site = GetField(A::Site);
  const std::size_t colon = site.find(':');
  // This comes after ApplyURL, so the site field has the last word: "a.org:8080" sets host a.org
  // and port 8080, and a port that is no number becomes 0. Without a colon the hit keeps what the
  // URL gave.
  if (colon != std::string_view::npos) {
    const std::string_view host = site.substr(0, colon);
    hit.SetDestination(host);
    hit.SetDestinationPort(static_cast<uint16_t>(ParseIntDef(site.substr(colon + 1), 0)));
    hit.SetDestinationAddress(ParseIP(host));
  }
  return true;
}

int TSambarProxyFormat::GetProtocol() { return kProtocolHTTP; }
