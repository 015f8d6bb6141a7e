#pragma once

// The SWYX telephony server's call log.

#include <string>

#include "loader/DateFormatLoaders.h"

class TSWYXWareLoader : public TDateFormatLoader {
  ADV_CLASS(TSWYXWareLoader, TDateFormatLoader)

  // Its one format.
  TSWYXWareLoader();

  void GetFormatName(std::string& name) const override { name = "SWYX Ware"; }
  void GetDescription(std::string& text) const override { text = "SWYX Ware"; }

 protected:
  ~TSWYXWareLoader() override = default;
};
