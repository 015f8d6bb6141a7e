#pragma once

// The loader of the Sun ONE web server's access logs.

#include <string>

#include "loader/DateFormatLoaders.h"

class TSunLoader : public TDateFormatLoader {
  ADV_CLASS(TSunLoader, TDateFormatLoader)

  // Dates in the locale's order; the zone starts as the system's, so a new
  // loader shifts the written times by the system's bias until the user
  // sets another.
  TSunLoader();

  void GetFormatName(std::string& name) const override { name = "Sun Microsystems"; }
  void GetDescription(std::string& text) const override { text = "Sun One Webserver"; }

 protected:
  ~TSunLoader() override = default;
};
