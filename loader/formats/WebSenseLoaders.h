#pragma once

// The loader of the WebSense content filter's logs: the comma-separated text
// log (its columns remappable through the loader's settings) and the BCP
// export of records over several lines; dates are read month, day, year.

#include <string>

#include "loader/CustomLoaders.h"

class TWebSenseLoader : public TCustomBaseLoader {
  ADV_CLASS(TWebSenseLoader, TCustomBaseLoader)

  TWebSenseLoader();

  void GetFormatName(std::string& name) const override { name = "WebSense"; }
  void GetDescription(std::string& text) const override { text = "WebSense, WebSense BCP 6.3"; }

 protected:
  ~TWebSenseLoader() override = default;
};
