#pragma once

// The loader of the BT proxy's logs.

#include <string>

#include "loader/CustomLoaders.h"

class TBTLoader : public TCustomBaseLoader {
  ADV_CLASS(TBTLoader, TCustomBaseLoader)

  // Separator ",", dates "D/M/Y".
  TBTLoader();

  void GetFormatName(std::string& name) const override { name = "BT Proxy"; }
  void GetDescription(std::string& text) const override { text = "BTProxy"; }

 protected:
  ~TBTLoader() override = default;
};
