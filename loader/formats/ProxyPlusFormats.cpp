/*
 * Reads Proxy Plus's lines, whose columns from the URL on move one place left on "MAPPED" lines.
 * GetProtocol detects such a line and records it in shifted_, which the size, status, site and
 * duration methods then consult. GetProtocol must therefore have run for the current line before
 * them; IsValid calls it once the field count is sufficient.
 */
#include "loader/formats/ProxyPlusFormats.h"

#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvStrings.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"

using A = TIndexAttribute;

TProxyPlusFormat::TProxyPlusFormat() {
  SetSeparator(" ");
  SetIndex(A::Date, 0);
  SetIndex(A::Time, 1);
  SetIndex(A::UserIP, 2);
  SetIndex(A::Protocol, 4);
  SetIndex(A::Action, 5);
  SetIndex(A::HTTPMethod, 5);
  SetIndex(A::Site, 6);
  SetIndex(A::Resource, 6);
  SetIndex(A::Status, 8);
  SetIndex(A::StatusCode, 8);
  SetIndex(A::SourceSize, 9);
  SetIndex(A::Duration, 12);
  SetIndex(A::SiteIP, 14);
}

std::string_view TProxyPlusFormat::ShiftedField(TIndexAttribute attribute) const {
  const int32_t index = GetIndex(attribute);
  // On a mapped line the URL is read from field 5 instead of 6, the size from 8 instead of 9 and
  // the site's address from 13 instead of 14.
  return Field(shifted_ && index > 0 ? index - 1 : index);
}

int TProxyPlusFormat::GetProtocol() {
  // Reset first, or a mapped line would leave the shift on for the next one.
  shifted_ = false;
  const std::string_view protocol = GetField(A::Protocol);
  const int kind = ProtocolFromText(protocol);
  if (kind != kProtocolUnknown) return kind;
  if (EqualsText(protocol, "Admin")) return kProtocolHTTP;
  if (EqualsText(protocol, "MAPPED")) {
    shifted_ = true;
    return kProtocolSMTP;
  }
  return kProtocolUnknown;
}

bool TProxyPlusFormat::IsValid() {
  return FieldCount() >= 15 && GetProtocol() != kProtocolUnknown;
}

bool TProxyPlusFormat::GetSiteDetails(THit& hit) {
  // ApplyURL comes first, as the site is taken from the destination it leaves in the hit.
  hit.ApplyURL(ShiftedField(A::Resource));
  hit.SetDestinationAddress(ParseIP(ShiftedField(A::SiteIP)));
  std::string_view site = hit.Destination();
  // On a mapped line the URL comes from field 5, where the quoted request opens, so a quote may
  // stand before it.
  if (site.starts_with('"')) site.remove_prefix(1);
  site_.assign(site.empty() ? std::string_view("Admin Usage") : site);
  hit.SetDestination(site_);
  return true;
}

bool TProxyPlusFormat::GetSizes(THit& hit) {
  const auto size = static_cast<uint32_t>(ParseIntDef(ShiftedField(A::SourceSize), 0));
  const std::string_view request = Field(5);
  // Fields end at blanks, so field 5 holds just the quote and the method and can be compared
  // whole.
  if (shifted_ || EqualsText(request, "\"PUT") || EqualsText(request, "\"POST")) {
    hit.SetBytesOut(size);
  } else {
    hit.SetBytesIn(size);
  }
  return true;
}

int TProxyPlusFormat::GetStatus() {
  if (shifted_) return EqualsText(ShiftedField(A::Status), "ERR") ? kStatusFailed : kStatusSuccessful;
  // 200 and 400 are successful, 404 is failed.
  return StringToInteger(GetField(A::Status)) > 400 ? kStatusFailed : kStatusSuccessful;
}

int TProxyPlusFormat::GetStatusCode() {
  // This is an alphabetical test: "HTTP" sorts before "MAPPED" and keeps its code, while "SMTP"
  // sorts after it and gives 0.
  if (StringCompareInsensitive(Field(4), "MAPPED") >= 0) return 0;
  return ParseIntDef(GetField(A::StatusCode), 0);
}

uint32_t TProxyPlusFormat::GetDuration() {
  return static_cast<uint32_t>(ParseIntDef(ShiftedField(A::Duration), 0));
}

std::string_view TProxyPlusFormat::GetHTTPMethod() {
  std::string_view method = GetField(A::HTTPMethod);
  if (method.starts_with('"')) method.remove_prefix(1);
  return CutAtChar(method, ' ');
}
