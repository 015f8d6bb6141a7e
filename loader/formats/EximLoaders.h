#pragma once

// The loader of the Exim mail server's main log; dates are read year,
// month, day.

#include <string>

#include "loader/DateFormatLoaders.h"

class TEximLoader : public TDateFormatLoader {
  ADV_CLASS(TEximLoader, TDateFormatLoader)

  TEximLoader();

  void GetFormatName(std::string& name) const override { name = "Exim"; }
  void GetDescription(std::string& text) const override { text = "Exim"; }
  // Mail only.
  uint32_t GetFieldMask() const override { return 2; }

 protected:
  ~TEximLoader() override = default;
};
