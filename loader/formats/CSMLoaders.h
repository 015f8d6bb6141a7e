#pragma once

// The loader of the CSM proxy's logs: its filter's blocking log, else the
// proxy log.

#include <string>

#include "loader/CustomLoaders.h"

class TCSMLoader : public TCustomBaseLoader {
  ADV_CLASS(TCSMLoader, TCustomBaseLoader)

  // Separator a blank, dates day-month-year.
  TCSMLoader();

  void GetFormatName(std::string& name) const override { name = "CSM"; }
  void GetDescription(std::string& text) const override { text = "Proxy, Blocking Format"; }

 protected:
  ~TCSMLoader() override = default;
};
