#pragma once

// The loader of the Windows Media Services logs.

#include <string>

#include "loader/DateFormatLoaders.h"

class TMicrosoftMediaLoader : public TDateFormatLoader {
  ADV_CLASS(TMicrosoftMediaLoader, TDateFormatLoader)

  // Dates in the locale's order.
  TMicrosoftMediaLoader();

  void GetFormatName(std::string& name) const override { name = "Microsoft Media Services"; }
  void GetDescription(std::string& text) const override { text = "Windows Media Services"; }

 protected:
  ~TMicrosoftMediaLoader() override = default;
};
