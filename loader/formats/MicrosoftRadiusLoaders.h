#pragma once

// The loader of Microsoft's Radius server (IAS) logs: comma-separated, in
// the locale's date order.

#include <string>

#include "loader/CustomLoaders.h"

class TMicrosoftRadiusLoader : public TCustomBaseLoader {
  ADV_CLASS(TMicrosoftRadiusLoader, TCustomBaseLoader)

  // Formats in detection order: the quoted layout, then the native one.
  TMicrosoftRadiusLoader();

  void GetFormatName(std::string& name) const override { name = "Microsoft Radius"; }
  void GetDescription(std::string& text) const override { text = "Microsoft IAS"; }

 protected:
  ~TMicrosoftRadiusLoader() override = default;
};
