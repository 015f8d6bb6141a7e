#pragma once

// The Jive chat server's XML message log.

#include <string>

#include "loader/DateFormatLoaders.h"

class TJiveLoader : public TDateFormatLoader {
  ADV_CLASS(TJiveLoader, TDateFormatLoader)

  // Its one format.
  TJiveLoader();

  void GetFormatName(std::string& name) const override { name = "Jive"; }
  void GetDescription(std::string& text) const override { text = "Jive WildFire"; }

 protected:
  ~TJiveLoader() override = default;
};
