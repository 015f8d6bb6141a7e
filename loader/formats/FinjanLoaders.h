#pragma once

// The Finjan Vital Security appliance's loader: its W3C-style log and the
// NG-5100's export; dates in the locale's order.

#include <string>

#include "loader/CustomLoaders.h"

class TFinjanLoader : public TCustomBaseLoader {
  ADV_CLASS(TFinjanLoader, TCustomBaseLoader)

  TFinjanLoader();

  void GetFormatName(std::string& name) const override { name = "Finjan"; }
  void GetDescription(std::string& text) const override { text = "Finjan Vital Security"; }

 protected:
  ~TFinjanLoader() override = default;
};
