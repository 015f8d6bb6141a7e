#pragma once

// The loader of Jana's proxy logs. Dates in the locale's order; the time
// offset is the user's setting.

#include <string>

#include "loader/DateFormatLoaders.h"

class TJanaProxyLoader : public TDateFormatLoader {
  ADV_CLASS(TJanaProxyLoader, TDateFormatLoader)

  TJanaProxyLoader();

  void GetFormatName(std::string& name) const override { name = "Jana Proxy"; }
  void GetDescription(std::string& text) const override { text = "Jana Proxy"; }

 protected:
  ~TJanaProxyLoader() override = default;
};
