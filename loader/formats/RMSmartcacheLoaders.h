#pragma once

// The loader of the RM Smartcache proxy's logs.

#include <string>

#include "loader/DateFormatLoaders.h"

class TRMSmartcacheLoader : public TDateFormatLoader {
  ADV_CLASS(TRMSmartcacheLoader, TDateFormatLoader)

  // Dates "D/M/Y".
  TRMSmartcacheLoader();

  void GetFormatName(std::string& name) const override { name = "RMSmartcache"; }
  void GetDescription(std::string& text) const override { text = "RMSmartcache"; }

 protected:
  ~TRMSmartcacheLoader() override = default;
};
