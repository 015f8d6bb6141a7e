#pragma once

// The loader of the PostOffice mail server's log; dates are read year,
// month, day.

#include <cstdint>
#include <string>

#include "loader/DateFormatLoaders.h"

class TPostOfficeLoader : public TDateFormatLoader {
  ADV_CLASS(TPostOfficeLoader, TDateFormatLoader)

  TPostOfficeLoader();

  void GetFormatName(std::string& name) const override { name = "PostOffice"; }
  void GetDescription(std::string& text) const override { text = "PostOffice"; }
  // Mail only.
  uint32_t GetFieldMask() const override { return 2; }

 protected:
  ~TPostOfficeLoader() override = default;
};
