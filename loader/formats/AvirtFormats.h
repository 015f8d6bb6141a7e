#pragma once

// The Avirt proxy's log: the Microsoft Proxy native layout (see
// MicrosoftProxyFormats.h), with the user and the site written in angle
// brackets ("<ann>", "<www.example.com>").

#include <string_view>

#include "loader/FormatClasses.h"
#include "loader/formats/MicrosoftProxyFormats.h"

class TAvirtFormat : public TMicrosoftProxyFormat {
  ADV_CLASS(TAvirtFormat, TMicrosoftProxyFormat)
  ADV_FORMAT_NAME("Avirt Proxy")

  // The User column without "<" and ">" at either end.
  std::string_view GetUser() override;
  // The native site (its port taken apart) without "<" and ">".
  std::string_view GetSite() override;

 protected:
  ~TAvirtFormat() override = default;
};
