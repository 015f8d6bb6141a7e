/*
 * Maps the tab-separated columns of a WebSTAR proxy log and works out the site's port from the
 * Resource column, or from the protocol when that column holds no colon.
 */
#include "loader/formats/WebStarFormats.h"

#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"

using A = TIndexAttribute;

TWebStarProxyFormat::TWebStarProxyFormat() {
  SetSeparator("\t");
  SetIndex(A::Date, 0);
  SetIndex(A::Time, 1);
  SetIndex(A::UserIP, 3);
  SetIndex(A::Resource, 4);
  SetIndex(A::Status, 5);
  SetIndex(A::StatusCode, 5);
  SetIndex(A::Cached, 6);
  SetIndex(A::SourceSize, 7);
  SetIndex(A::Duration, 8);
}

int TWebStarProxyFormat::GetSitePort() {
  const std::string_view resource = GetField(A::Resource);
  const std::size_t first = resource.find(':');
  if (first == std::string_view::npos) {
    // The kind without the port's step: the framework's GetProtocol asks
    // this port when the other columns name none.
    int kind = ProtocolFromText(GetField(A::Protocol));
    if (kind == kProtocolUnknown) kind = ProtocolFromText(resource);
    return kind == kProtocolHTTP ? 80 : kind == kProtocolFTP ? 21 : 0;
  }
  const std::size_t second = resource.find(':', first + 1);
  if (second == std::string_view::npos) return 0;
  const std::size_t slash = resource.find('/', second + 1);
  const std::size_t end = slash == std::string_view::npos ? resource.size() : slash;
  return ParseIntDef(resource.substr(second + 1, end - second - 1), 0);
}
