#pragma once

// The loader of the Zyxel firewalls' logs: the "|" export, else the name=value line.

#include <string>

#include "loader/DateFormatLoaders.h"

class TZyxelLoader : public TDateFormatLoader {
  ADV_CLASS(TZyxelLoader, TDateFormatLoader)

  TZyxelLoader();

  void GetFormatName(std::string& name) const override { name = "Zyxel"; }
  void GetDescription(std::string& text) const override { text = "Zyxel Firewall"; }

 protected:
  ~TZyxelLoader() override = default;
};
