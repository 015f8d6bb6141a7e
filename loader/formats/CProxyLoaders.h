#pragma once

// The loader of the CProxy proxy's per-user logs.

#include <string>

#include "loader/DateFormatLoaders.h"

class TCProxyLoader : public TDateFormatLoader {
  ADV_CLASS(TCProxyLoader, TDateFormatLoader)

  // Dates "Y/M/D" (the day of a log's file name).
  TCProxyLoader();

  void GetFormatName(std::string& name) const override { name = "CProxy"; }
  void GetDescription(std::string& text) const override { text = "CProxy"; }

 protected:
  ~TCProxyLoader() override = default;
};
