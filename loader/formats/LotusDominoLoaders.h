#pragma once

// The loader of the Lotus Domino web server's logs. Dates in the locale's
// order; the time offset is the user's setting.

#include <string>

#include "loader/DateFormatLoaders.h"

class TLotusDominoLoader : public TDateFormatLoader {
  ADV_CLASS(TLotusDominoLoader, TDateFormatLoader)

  TLotusDominoLoader();

  void GetFormatName(std::string& name) const override { name = "Lotus"; }
  void GetDescription(std::string& text) const override { text = "Lotus Domino Webserver"; }

 protected:
  ~TLotusDominoLoader() override = default;
};
