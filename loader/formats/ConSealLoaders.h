/*
 * Declares a date-aware loader that names itself and relies on its constructor to fix the date
 * order and register the line format.
 */
#pragma once

// The ConSeal firewall's log; dates year first.

#include <string>

#include "loader/DateFormatLoaders.h"

class TConSealLoader : public TDateFormatLoader {
  ADV_CLASS(TConSealLoader, TDateFormatLoader)

  TConSealLoader();

  void GetFormatName(std::string& name) const override { name = "ConSeal"; }
  void GetDescription(std::string& text) const override { text = "Conseal Firewall"; }

 protected:
  ~TConSealLoader() override = default;
};
