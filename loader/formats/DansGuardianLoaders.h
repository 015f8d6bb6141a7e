#pragma once

// The loader of the DansGuardian content filter's access logs, comma- or
// blank-separated; dates are read year, month, day.

#include <string>

#include "loader/CustomLoaders.h"

class TDansGuardianLoader : public TCustomBaseLoader {
  ADV_CLASS(TDansGuardianLoader, TCustomBaseLoader)

  TDansGuardianLoader();

  void GetFormatName(std::string& name) const override { name = "DansGuardian"; }
  void GetDescription(std::string& text) const override { text = "Standard, Extended"; }

 protected:
  ~TDansGuardianLoader() override = default;
};
