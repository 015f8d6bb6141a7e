#pragma once

// The loader of Harrowline's CSV exports and proxy log, comma-separated
// unless the user sets another separator.

#include <string>

#include "loader/CustomLoaders.h"

class THarrowlineLoader : public TCustomBaseLoader {
  ADV_CLASS(THarrowlineLoader, TCustomBaseLoader)

  THarrowlineLoader();

  void GetFormatName(std::string& name) const override { name = "Harrowline"; }
  void GetDescription(std::string& text) const override {
    text = "Harrowline (Activity Log exported as CSV)";
  }

 protected:
  ~THarrowlineLoader() override = default;
};
