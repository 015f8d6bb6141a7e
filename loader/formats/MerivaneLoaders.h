#pragma once

// The loader of the PIX/ASA networking analysis log ("Cisco Pix Networking
// Analysis"): one format, the custom loader's settings (its separator a
// tab), the locale's date order and no time offset of its own.

#include <string>

#include "loader/CustomLoaders.h"

class TMerivaneLoader : public TCustomBaseLoader {
  ADV_CLASS(TMerivaneLoader, TCustomBaseLoader)

  TMerivaneLoader();

  void GetFormatName(std::string& name) const override { name = "Cisco Pix Networking Analysis"; }
  void GetDescription(std::string& text) const override { text = "Cisco Pix"; }

 protected:
  ~TMerivaneLoader() override = default;
};
