/*
 * Maps a proxy record to a web hit; the URL is applied first, so that the Site field fills in just
 * a destination the URL left absent.
 */
#include "loader/formats/VicomsoftFormats.h"

#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"

int TVicomsoftFormat::GetProtocol() { return kProtocolHTTP; }

bool TVicomsoftFormat::GetSiteDetails(THit& hit) {
  std::string_view url = GetField(TIndexAttribute::Resource);
  if (url.starts_with('/')) url.remove_prefix(1);
  hit.ApplyURL(url);
  if (!IsPresent(hit.Destination())) hit.SetDestination(GetSite());
  hit.SetDestinationAddress(GetSiteIP());
  hit.SetDestinationPort(static_cast<uint16_t>(GetSitePort()));
  return true;
}
