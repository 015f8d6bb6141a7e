/*
 * Declares a loader whose constructor does all the setup, while two small overrides supply the
 * name and description texts.
 */
#pragma once

// The IBM firewall: one semicolon-separated format, month-first dates.

#include <string>

#include "loader/DateFormatLoaders.h"

class TIBMLoader : public TDateFormatLoader {
  ADV_CLASS(TIBMLoader, TDateFormatLoader)

  TIBMLoader();

  void GetFormatName(std::string& name) const override { name = "IBM"; }
  void GetDescription(std::string& text) const override { text = "Firewall"; }

 protected:
  ~TIBMLoader() override = default;
};
