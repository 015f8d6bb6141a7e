#pragma once

// The loader of the Spoon proxy's logs.

#include <string>

#include "loader/DateFormatLoaders.h"

class TPiSoftLoader : public TDateFormatLoader {
  ADV_CLASS(TPiSoftLoader, TDateFormatLoader)

  // Dates in the locale's order.
  TPiSoftLoader();

  void GetFormatName(std::string& name) const override { name = "Pi-Soft Consulting, LLC"; }
  void GetDescription(std::string& text) const override { text = "Spoon Proxy"; }

 protected:
  ~TPiSoftLoader() override = default;
};
