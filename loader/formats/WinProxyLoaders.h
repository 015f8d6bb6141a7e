#pragma once

// The loader of WinProxy's logs: columns separated by ", ", dates in the
// locale's order.

#include <string>

#include "loader/CustomLoaders.h"

class TWinProxyLoader : public TCustomBaseLoader {
  ADV_CLASS(TWinProxyLoader, TCustomBaseLoader)

  TWinProxyLoader();

  void GetFormatName(std::string& name) const override { name = "WinProxy"; }
  void GetDescription(std::string& text) const override { text = "WinProxy"; }

 protected:
  ~TWinProxyLoader() override = default;
};
