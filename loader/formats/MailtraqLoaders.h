#pragma once

// The loader of the Mailtraq mail server's web-access log; dates are read
// day, month, year.

#include <string>

#include "loader/CustomLoaders.h"

class TMailtraqLoader : public TCustomBaseLoader {
  ADV_CLASS(TMailtraqLoader, TCustomBaseLoader)

  TMailtraqLoader();

  void GetFormatName(std::string& name) const override { name = "Mailtraq"; }
  void GetDescription(std::string& text) const override { text = "Mailtraq"; }

 protected:
  ~TMailtraqLoader() override = default;
};
