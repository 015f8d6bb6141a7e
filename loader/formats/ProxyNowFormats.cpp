/*
 * Turns ProxyNow!'s comma-separated lines into hits through a table of column places, with
 * overrides for what the table cannot express. The quoted request in field 5 serves as both action
 * and method, and also helps GetProtocol settle a protocol word it does not know. IsValid relies
 * on that same decision, so a line of no known kind is refused.
 */
#include "loader/formats/ProxyNowFormats.h"

#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvStrings.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"

using A = TIndexAttribute;

namespace {

constexpr TCharSet kProxyNowSiteWrapping("\"()");

}  // namespace

TProxyNowFormat::TProxyNowFormat() {
  SetSeparator(",");
  SetEmptyValue("-");
  SetKeepEmpty(true);
  SetIndex(A::UserIP, 0);
  SetIndex(A::User, 2);
  SetIndex(A::Date, 3);
  SetIndex(A::Time, 4);
  SetIndex(A::Action, 5);
  SetIndex(A::HTTPMethod, 5);
  SetIndex(A::Status, 6);
  SetIndex(A::StatusCode, 6);
  SetIndex(A::SourceSize, 7);
  SetIndex(A::Site, 8);
  SetIndex(A::Duration, 9);
  SetIndex(A::Protocol, 10);
  SetIndex(A::Resource, 11);
}

int TProxyNowFormat::GetProtocol() {
  const std::string_view protocol = GetField(A::Protocol);
  const int kind = ProtocolFromText(protocol);
  // A protocol word that is recognised wins; the request is consulted only after that fails.
  if (kind != kProtocolUnknown) return kind;
  if (protocol.starts_with('-')) return kProtocolHTTPS;
  const std::string_view request = Field(5);
  if (!request.starts_with('"') && EqualsText(protocol, "TCPMAPPING")) return kProtocolSocks;
  if (BeginsWithText(request, "\"CONNECT")) return kProtocolHTTPS;
  return kProtocolUnknown;
}

bool TProxyNowFormat::IsValid() {
  // Twelve, because the URL is field 11, the highest place in the table.
  return FieldCount() >= 12 && GetProtocol() != kProtocolUnknown;
}

bool TProxyNowFormat::GetSiteDetails(THit& hit) {
  const std::string_view url = GetField(A::Resource);
  hit.ApplyURL(url);
  // The trimmed text is a view of the hit's own destination, so it is copied to site_ before the
  // destination is replaced.
  site_.assign(TrimChars(hit.Destination(), kProxyNowSiteWrapping));
  hit.SetDestination(site_);
  // "scheme://host:port/...": the port between the second ":" and the "/"
  // after it.
  const std::size_t first = url.find(':');
  const std::size_t second = first == std::string_view::npos ? first : url.find(':', first + 1);
  if (second != std::string_view::npos) {
    const std::size_t slash = url.find('/', second + 1);
    if (slash != std::string_view::npos) {
      hit.SetDestinationPort(
          static_cast<uint16_t>(StringToInteger(url.substr(second + 1, slash - second - 1))));
    }
  }
  return true;
}

bool TProxyNowFormat::GetSizes(THit& hit) {
  const auto size = static_cast<uint32_t>(ParseIntDef(GetField(A::SourceSize), 0));
  // The field keeps its opening quote, so the quote is part of the compared text.
  if (BeginsWithText(GetField(A::Action), "\"POST")) {
    hit.SetBytesOut(size);
  } else {
    hit.SetBytesIn(size);
  }
  return true;
}

uint32_t TProxyNowFormat::GetDuration() {
  return static_cast<uint32_t>(ParseIntDef(GetField(A::Duration), 0)) * 1000u;
}

std::string_view TProxyNowFormat::GetHTTPMethod() {
  std::string_view method = GetField(A::HTTPMethod);
  if (method.starts_with('"')) method.remove_prefix(1);
  return CutAtChar(method, ' ');
}
