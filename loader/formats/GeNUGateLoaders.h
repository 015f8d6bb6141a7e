#pragma once

// The loader of the GeNUGate firewall's web relay log.

#include <string>

#include "loader/DateFormatLoaders.h"

class TGeNUGateLoader : public TDateFormatLoader {
  ADV_CLASS(TGeNUGateLoader, TDateFormatLoader)

  TGeNUGateLoader();

  void GetFormatName(std::string& name) const override { name = "GeNUGate"; }
  void GetDescription(std::string& text) const override { text = "GeNUGate Firewall"; }

 protected:
  ~TGeNUGateLoader() override = default;
};
