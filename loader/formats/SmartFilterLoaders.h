#pragma once

// The loader of the SmartFilter content filter's access logs in their two
// layouts, told apart by the first character; dates are read day, month,
// year.

#include <string>

#include "loader/CustomLoaders.h"

class TSmartFilterLoader : public TCustomBaseLoader {
  ADV_CLASS(TSmartFilterLoader, TCustomBaseLoader)

  TSmartFilterLoader();

  void GetFormatName(std::string& name) const override { name = "SmartFilter"; }
  void GetDescription(std::string& text) const override { text = "SmartFilter"; }

 protected:
  ~TSmartFilterLoader() override = default;
};
