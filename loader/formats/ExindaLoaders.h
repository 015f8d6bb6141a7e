#pragma once

// The Exinda appliance's daily connection log: one comma-separated format,
// day-first dates, and the system's time offset taken when made.

#include <string>

#include "loader/DateFormatLoaders.h"

class TExindaLoader : public TDateFormatLoader {
  ADV_CLASS(TExindaLoader, TDateFormatLoader)

  TExindaLoader();

  void GetFormatName(std::string& name) const override { name = "Exinda"; }
  void GetDescription(std::string& text) const override { text = "Exinda"; }

 protected:
  ~TExindaLoader() override = default;
};
