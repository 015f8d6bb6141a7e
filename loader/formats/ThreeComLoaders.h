#pragma once

// The loader of 3Com firewalls' connection logs, dated in the locale's
// order.

#include <string>

#include "loader/DateFormatLoaders.h"

class TThreeComLoader : public TDateFormatLoader {
  ADV_CLASS(TThreeComLoader, TDateFormatLoader)

  TThreeComLoader();

  void GetFormatName(std::string& name) const override { name = "3Com"; }
  void GetDescription(std::string& text) const override { text = "Firewall"; }

 protected:
  ~TThreeComLoader() override = default;
};
