/*
 * Reads the proxy log by fixed column positions, counted from 0. For each line ParseLine forgets
 * the last port, and Split points Site and Resource at the columns that suit the line before
 * cutting it up. GetSite takes a port off the site and leaves it in site_port_, which GetSitePort
 * prefers to the port column. GetProtocol goes by the port first, then the protocol and service
 * columns, then the resource.
 */
#include "loader/formats/MicrosoftProxyFormats.h"

#include <array>

#include "foundation/persistence/AdvFilers.h"
#include "foundation/support/AdvStrings.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"

namespace {

constexpr int kSiteField = 9;
constexpr int kObjectField = 18;

// Object sources meaning the cache answered.
constexpr std::array<std::string_view, 6> kCachedSources = {
    "cache", "vcache", "nvcache", "notmodified", "memberobject", "upstream"};

bool EqualsAny(std::string_view text, std::span<const std::string_view> words) {
  for (const std::string_view word : words) {
    if (StringCompareInsensitive(text, word) == 0) return true;
  }
  return false;
}

}  // namespace

TMicrosoftProxyFormat::TMicrosoftProxyFormat() {
  SetSeparator(", ");
  SetEmptyValue("-");
  SetKeepEmpty(true);
  using A = TIndexAttribute;
  SetIndex(A::UserIP, 0);
  SetIndex(A::User, 1);
  SetIndex(A::Agent, 2);
  SetIndex(A::Date, 4);
  SetIndex(A::Time, 5);
  SetIndex(A::Site, kSiteField);
  SetIndex(A::SiteIP, 10);
  SetIndex(A::SitePort, 11);
  SetIndex(A::Duration, 12);
  SetIndex(A::SourceSize, 13);
  SetIndex(A::DestinationSize, 14);
  SetIndex(A::Protocol, 15);
  SetIndex(A::Action, 17);
  SetIndex(A::HTTPMethod, 17);
  SetIndex(A::Resource, kObjectField);
  SetIndex(A::Cached, 20);
  SetIndex(A::Status, 21);
  SetIndex(A::StatusCode, 21);
}

void TMicrosoftProxyFormat::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  if (const auto* other = AdvCast<TMicrosoftProxyFormat>(source)) {
    service_field_ = other->service_field_;
  }
}

void TMicrosoftProxyFormat::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Service").DefineInteger(service_field_);
}

bool TMicrosoftProxyFormat::ParseLine(std::string_view line, THit& hit) {
  // GetSite sets the port only when the site holds a colon, so without this the port of an earlier
  // line would pass to this one.
  site_port_ = 0;
  return inherited::ParseLine(line, hit);
}

void TMicrosoftProxyFormat::SplitAtSeparator(std::string_view line) {
  const std::span<std::string_view> fields = GetFields();
  SetFieldCount(SplitByString(line, Separator(), fields, true));
}

void TMicrosoftProxyFormat::Split(std::string_view line) {
  // The indices last from line to line, so both branches set both. A tunnel line has its target in
  // the object column, which then gives the site and leaves no resource.
  if (line.find("SSL-tun") != std::string_view::npos) {
    SetIndex(TIndexAttribute::Site, kObjectField);
    SetIndex(TIndexAttribute::Resource, -1);
  } else {
    SetIndex(TIndexAttribute::Site, kSiteField);
    SetIndex(TIndexAttribute::Resource, kObjectField);
  }
  SplitAtSeparator(line);
}

int TMicrosoftProxyFormat::GetStatus() {
  if (GetIndex(TIndexAttribute::Cached) >= 0 &&
      EqualsAny(GetField(TIndexAttribute::Cached), kCachedSources)) {
    return kStatusCached;
  }
  return inherited::GetStatus();
}

std::string_view TMicrosoftProxyFormat::GetSite() {
  std::string_view site = GetField(TIndexAttribute::Site);
  const std::size_t colon = site.find(':');
  if (colon == std::string_view::npos) return site;
  // For "proxy.test:8080:1" the port text is cut to "8080" and the site is "proxy.test". Text that
  // is no number gives 0, which sends GetSitePort to the port column.
  std::string_view port = site.substr(colon + 1);
  port = port.substr(0, port.find(':'));
  static const TCharSet kBlanksAndCommas(" ,");
  site_port_ = ParseIntDef(TrimChars(port, kBlanksAndCommas), 0);
  return site.substr(0, colon);
}

int TMicrosoftProxyFormat::GetSitePort() {
  return site_port_ != 0 ? site_port_ : ParseIntDef(GetField(TIndexAttribute::SitePort), 0);
}

int TMicrosoftProxyFormat::GetProtocol() {
  // Called only to fill site_port_, which GetSitePort reads next; the site itself is not used.
  GetSite();
  int protocol = PortToProtocol(GetSitePort());
  if (protocol == kProtocolUnknown) {
    const std::string_view field = GetField(TIndexAttribute::Protocol);
    if (field.starts_with('-')) {
      const std::string_view service = Field(service_field_);
      if (service.starts_with('2')) {
        protocol = kProtocolSocks;
      } else if (service.starts_with('W') || service.starts_with('w')) {
        // Other services beginning with W stay unknown here and are left to the resource test
        // below.
        if (StringCompareInsensitive(service, "WSProxy") == 0 ||
            StringCompareInsensitive(service, "WspSrv") == 0) {
          protocol = kProtocolSocks;
        }
      } else {
        protocol = kProtocolHTTP;
      }
    } else {
      protocol = ProtocolFromText(field);
    }
    // Overrides what the columns gave, but a protocol already known from the port stands.
    if (field.find("SSL-tun") != std::string_view::npos) protocol = kProtocolHTTPS;
  }
  if (protocol == kProtocolUnknown) {
    protocol = ProtocolFromText(GetField(TIndexAttribute::Resource));
    if (protocol == kProtocolUnknown) protocol = kProtocolSocks;
  }
  return protocol;
}
