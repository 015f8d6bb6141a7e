#pragma once

// The loader of Proxy Plus's logs: dates month first.

#include <string>

#include "loader/CustomLoaders.h"

class TProxyPlusLoader : public TCustomBaseLoader {
  ADV_CLASS(TProxyPlusLoader, TCustomBaseLoader)

  TProxyPlusLoader();

  void GetFormatName(std::string& name) const override { name = "Proxy Plus"; }
  void GetDescription(std::string& text) const override { text = "Proxy Plus"; }

 protected:
  ~TProxyPlusLoader() override = default;
};
