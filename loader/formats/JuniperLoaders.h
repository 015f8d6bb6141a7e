#pragma once

// The loader of the Juniper M20 routers' flow exports.

#include <string>

#include "loader/DateFormatLoaders.h"

class TJuniperLoader : public TDateFormatLoader {
  ADV_CLASS(TJuniperLoader, TDateFormatLoader)

  TJuniperLoader();

  void GetFormatName(std::string& name) const override { name = "Juniper"; }
  void GetDescription(std::string& text) const override { text = "M20 Routers"; }

 protected:
  ~TJuniperLoader() override = default;
};
