#pragma once

// The loader of the Nortel Contivity switch's HTTP filter log.

#include <string>

#include "loader/DateFormatLoaders.h"

class TNortelLoader : public TDateFormatLoader {
  ADV_CLASS(TNortelLoader, TDateFormatLoader)

  // Dates in M/D/Y order.
  TNortelLoader();

  void GetFormatName(std::string& name) const override { name = "Nortel"; }
  void GetDescription(std::string& text) const override { text = "Contivity"; }

 protected:
  ~TNortelLoader() override = default;
};
