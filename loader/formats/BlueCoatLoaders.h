#pragma once

// The loader of the Blue Coat proxies' access logs, in the locale's date
// order. "CacheFlow Proxy" follows the catch-all "Blue Coat": it is taken
// only when named as the loader's default.

#include <string>

#include "loader/DateFormatLoaders.h"

class TBlueCoatLoader : public TDateFormatLoader {
  ADV_CLASS(TBlueCoatLoader, TDateFormatLoader)

  TBlueCoatLoader();

  void GetFormatName(std::string& name) const override { name = "Blue Coat"; }
  void GetDescription(std::string& text) const override { text = "Blue Coat"; }

 protected:
  ~TBlueCoatLoader() override = default;
};
