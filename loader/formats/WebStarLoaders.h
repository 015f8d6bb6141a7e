#pragma once

// The loader of the WebSTAR proxy server's logs: columns separated by tabs,
// dates month first.

#include <string>

#include "loader/CustomLoaders.h"

class TWebStarLoader : public TCustomBaseLoader {
  ADV_CLASS(TWebStarLoader, TCustomBaseLoader)

  TWebStarLoader();

  void GetFormatName(std::string& name) const override { name = "WebStar"; }
  void GetDescription(std::string& text) const override { text = "Proxy"; }

 protected:
  ~TWebStarLoader() override = default;
};
