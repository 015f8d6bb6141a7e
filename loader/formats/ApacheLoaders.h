#pragma once

// The loader of the Apache web server's logs. It sets no time zone: the
// written local time is what the report shows.

#include <string>

#include "loader/DateFormatLoaders.h"

class TApacheLoader : public TDateFormatLoader {
  ADV_CLASS(TApacheLoader, TDateFormatLoader)

  TApacheLoader();

  void GetFormatName(std::string& name) const override { name = "Apache"; }
  void GetDescription(std::string& text) const override { text = "Apache HTTP Server"; }

 protected:
  ~TApacheLoader() override = default;
};
