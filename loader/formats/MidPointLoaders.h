/*
 * Gives the loader its name and description; the constructor sets the date order and the one
 * format, and TDateFormatLoader supplies the rest.
 */
#pragma once

// The MidPoint gateway's event log; dates day first.

#include <string>

#include "loader/DateFormatLoaders.h"

class TMidPointLoader : public TDateFormatLoader {
  ADV_CLASS(TMidPointLoader, TDateFormatLoader)

  TMidPointLoader();

  void GetFormatName(std::string& name) const override { name = "MidPoint"; }
  void GetDescription(std::string& text) const override { text = "Gateway, Midpoint Gold"; }

 protected:
  ~TMidPointLoader() override = default;
};
