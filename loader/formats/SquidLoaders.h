#pragma once

// The loaders of the Squid proxy cache ("Squid Proxy") and of CacheXpress.
// Both take the system's standard time offset when made (a fixed offset,
// not the rules of each date) and keep only the custom loader's settings.

#include <string>

#include "loader/CustomLoaders.h"

class TSquidLoader : public TCustomBaseLoader {
  ADV_CLASS(TSquidLoader, TCustomBaseLoader)

  // Formats in detection order: N2H2, Additional, Native, and Native behind
  // a timestamp (only as the default format).
  TSquidLoader();

  void GetFormatName(std::string& name) const override { name = "Squid Proxy"; }
  void GetDescription(std::string& text) const override { text = "Native, Additional"; }

 protected:
  ~TSquidLoader() override = default;
};

class TCacheXpressLoader : public TCustomBaseLoader {
  ADV_CLASS(TCacheXpressLoader, TCustomBaseLoader)

  TCacheXpressLoader();

  void GetFormatName(std::string& name) const override { name = "CacheXpress"; }
  void GetDescription(std::string& text) const override { text = "CacheXpress"; }

 protected:
  ~TCacheXpressLoader() override = default;
};
