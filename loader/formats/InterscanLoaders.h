#pragma once

// The loader of the InterScan gateways' logs: the web suite's blocks, the
// messaging suite's message log, Webmanager's and VirusWall's daemon logs
// and VirusWall 6.0's URL log (that one only as the saved default format);
// dates are read month, day, year.

#include <string>

#include "loader/DateFormatLoaders.h"

class TInterscanLoader : public TDateFormatLoader {
  ADV_CLASS(TInterscanLoader, TDateFormatLoader)

  TInterscanLoader();

  void GetFormatName(std::string& name) const override { name = "Trend Interscan"; }
  void GetDescription(std::string& text) const override { text = "Webmanager, IMSS"; }

 protected:
  ~TInterscanLoader() override = default;
};
