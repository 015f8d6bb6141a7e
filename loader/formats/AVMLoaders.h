#pragma once

// The loader of the AVM KEN! proxy's logs.

#include <string>

#include "loader/DateFormatLoaders.h"

class TAVMLoader : public TDateFormatLoader {
  ADV_CLASS(TAVMLoader, TDateFormatLoader)

  // Dates in the locale's order.
  TAVMLoader();

  void GetFormatName(std::string& name) const override { name = "AVM"; }
  void GetDescription(std::string& text) const override { text = "AVM Ken!"; }

 protected:
  ~TAVMLoader() override = default;
};
