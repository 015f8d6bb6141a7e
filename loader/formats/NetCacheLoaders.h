#pragma once

// The loader of NetCache's access logs. Its time offset starts at the
// system's zone.

#include <string>

#include "loader/CustomLoaders.h"

class TNetCacheLoader : public TCustomBaseLoader {
  ADV_CLASS(TNetCacheLoader, TCustomBaseLoader)

  // Formats in detection order: the Netscape layout, the W3C-style log,
  // NetCache 3's and NetCache 5.3's native log.
  TNetCacheLoader();

  void GetFormatName(std::string& name) const override { name = "NetCache"; }
  void GetDescription(std::string& text) const override { text = "NetCache"; }

 protected:
  ~TNetCacheLoader() override = default;
};
