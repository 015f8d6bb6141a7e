#pragma once

// The loader of Vicomsoft WebCache's logs. It takes the system's standard
// time offset when made and reads dates day first.

#include <string>

#include "loader/CustomLoaders.h"

class TVicomsoftLoader : public TCustomBaseLoader {
  ADV_CLASS(TVicomsoftLoader, TCustomBaseLoader)

  TVicomsoftLoader();

  void GetFormatName(std::string& name) const override { name = "Vicomsoft"; }
  void GetDescription(std::string& text) const override { text = "WebCache"; }

 protected:
  ~TVicomsoftLoader() override = default;
};
