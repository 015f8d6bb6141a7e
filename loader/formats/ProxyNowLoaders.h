#pragma once

// The loader of ProxyNow!'s logs: columns separated by ",", dates day
// first.

#include <string>

#include "loader/CustomLoaders.h"

class TProxyNowLoader : public TCustomBaseLoader {
  ADV_CLASS(TProxyNowLoader, TCustomBaseLoader)

  TProxyNowLoader();

  void GetFormatName(std::string& name) const override { name = "ProxyNow!"; }
  void GetDescription(std::string& text) const override { text = "ProxyNow!"; }

 protected:
  ~TProxyNowLoader() override = default;
};
