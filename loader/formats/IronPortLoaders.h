#pragma once

// The IronPort web appliance's loader; dates in the locale's order.

#include <string>

#include "loader/DateFormatLoaders.h"

class TIronPortLoader : public TDateFormatLoader {
  ADV_CLASS(TIronPortLoader, TDateFormatLoader)

  TIronPortLoader();

  void GetFormatName(std::string& name) const override { name = "IronPort"; }
  void GetDescription(std::string& text) const override { text = "IronPort S650"; }

 protected:
  ~TIronPortLoader() override = default;
};
