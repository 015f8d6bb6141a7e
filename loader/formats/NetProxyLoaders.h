#pragma once

// The loader of NetProxy's logs. It takes the system's standard time offset
// when made and reads dates day first.

#include <string>

#include "loader/CustomLoaders.h"

class TNetProxyLoader : public TCustomBaseLoader {
  ADV_CLASS(TNetProxyLoader, TCustomBaseLoader)

  TNetProxyLoader();

  void GetFormatName(std::string& name) const override { name = "NetProxy"; }
  void GetDescription(std::string& text) const override { text = "NetProxy"; }

 protected:
  ~TNetProxyLoader() override = default;
};
