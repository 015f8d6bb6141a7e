#pragma once

// The Microsoft Proxy server's native logs (web proxy and Winsock proxy):
// comma-and-blank separated columns. Also the base of other products'
// proxy-like native formats, which keep these rules and change the map.
//
// Stored form (tagged filer), after the index format's keys: "Service" (the
// column of the service name).

#include <string_view>

#include "loader/CustomFormats.h"
#include "loader/FormatClasses.h"

class TMicrosoftProxyFormat : public TCustomFormat {
  ADV_CLASS(TMicrosoftProxyFormat, TCustomFormat)
  ADV_FORMAT_NAME("Proxy Native")

  TMicrosoftProxyFormat();

  static bool Recognise(std::string_view /*head*/) { return true; }

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

  // The site port of the line starts at 0.
  bool ParseLine(std::string_view line, THit& hit) override;
  // At every whole ", " (a comma alone does not separate). A tunnelled
  // request ("SSL-tun" in the line) names host and port in the object
  // column: the site comes from there and there is no resource.
  void Split(std::string_view line) override;
  // Cached when the object source says the cache answered.
  int GetStatus() override;
  // The port, then the service or protocol column, then the URL's scheme.
  int GetProtocol() override;
  // "host:port" gives the host, and the port for GetSitePort.
  std::string_view GetSite() override;
  int GetSitePort() override;

  int32_t ServiceField() const { return service_field_; }
  void SetServiceField(int32_t index) { service_field_ = index; }

 protected:
  ~TMicrosoftProxyFormat() override = default;

  // Fields split at the whole separator text, without the tunnel remapping.
  void SplitAtSeparator(std::string_view line);

 private:
  int32_t service_field_ = 6;
  int32_t site_port_ = 0;  // from the current line's site text
};
