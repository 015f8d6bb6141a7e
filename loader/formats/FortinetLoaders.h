#pragma once

// The Fortinet firewall: its traffic log through the Gnatbox name reader,
// year-first dates.

#include <string>

#include "loader/CustomLoaders.h"

class TFortinetLoader : public TCustomBaseLoader {
  ADV_CLASS(TFortinetLoader, TCustomBaseLoader)

  TFortinetLoader();

  void GetFormatName(std::string& name) const override { name = "Fortinet"; }
  void GetDescription(std::string& text) const override { text = "Fortinet Firewall"; }

 protected:
  ~TFortinetLoader() override = default;
};
