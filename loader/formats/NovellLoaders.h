#pragma once

// The loader of the Novell proxy logs. Dates are read day first; the time
// offset is the user's setting.

#include <string>

#include "loader/DateFormatLoaders.h"

class TNovellBordermanagerLoader : public TDateFormatLoader {
  ADV_CLASS(TNovellBordermanagerLoader, TDateFormatLoader)

  TNovellBordermanagerLoader();

  void GetFormatName(std::string& name) const override { name = "Novell"; }
  void GetDescription(std::string& text) const override {
    text = "Bordermanager, Groupwise, Volera, iChain, Rogue Process";
  }

 protected:
  ~TNovellBordermanagerLoader() override = default;
};
