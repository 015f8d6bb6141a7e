#pragma once

// The Arkoon firewall: the web log (its "id=" pairs), then the proxy log
// (its "id_" heading). Dates year first.

#include <string>

#include "loader/DateFormatLoaders.h"

class TArkoonLoader : public TDateFormatLoader {
  ADV_CLASS(TArkoonLoader, TDateFormatLoader)

  TArkoonLoader();

  void GetFormatName(std::string& name) const override { name = "Arkoon"; }
  void GetDescription(std::string& text) const override { text = "Arkoon Web, Firewall"; }

 protected:
  ~TArkoonLoader() override = default;
};
