#pragma once

// The loader of the DrayTek Vigor routers' syslog records.

#include <string>

#include "loader/DateFormatLoaders.h"

class TDrayTekVigorLoader : public TDateFormatLoader {
  ADV_CLASS(TDrayTekVigorLoader, TDateFormatLoader)

  TDrayTekVigorLoader();

  void GetFormatName(std::string& name) const override { name = "DrayTek"; }
  void GetDescription(std::string& text) const override { text = "Vigor 2200E+ Router"; }

 protected:
  ~TDrayTekVigorLoader() override = default;
};
