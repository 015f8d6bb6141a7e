#pragma once

// The loader of the Avirt proxy's logs.

#include <string>

#include "loader/CustomLoaders.h"

class TAvirtLoader : public TCustomBaseLoader {
  ADV_CLASS(TAvirtLoader, TCustomBaseLoader)

  // Separator ", ", dates "D/M/Y".
  TAvirtLoader();

  void GetFormatName(std::string& name) const override { name = "Avirt Proxy"; }
  void GetDescription(std::string& text) const override { text = "Avirt Proxy"; }

 protected:
  ~TAvirtLoader() override = default;
};
