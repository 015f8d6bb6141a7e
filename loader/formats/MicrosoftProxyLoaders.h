#pragma once

// The loader of the Microsoft Proxy server's native logs.

#include <string>

#include "loader/CustomLoaders.h"

class TMicrosoftProxyLoader : public TCustomBaseLoader {
  ADV_CLASS(TMicrosoftProxyLoader, TCustomBaseLoader)

  // Separator ", ".
  TMicrosoftProxyLoader();

  void GetFormatName(std::string& name) const override { name = "Microsoft Proxy"; }
  void GetDescription(std::string& text) const override { text = "W3, WS"; }

 protected:
  ~TMicrosoftProxyLoader() override = default;
};
