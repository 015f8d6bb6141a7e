#pragma once

// The loader of Allegro Surf Proxy's logs: dates day first.

#include <string>

#include "loader/DateFormatLoaders.h"

class TRhinoLoader : public TDateFormatLoader {
  ADV_CLASS(TRhinoLoader, TDateFormatLoader)

  TRhinoLoader();

  void GetFormatName(std::string& name) const override { name = "Rhino Soft"; }
  void GetDescription(std::string& text) const override { text = "Allegro Surf Proxy"; }

 protected:
  ~TRhinoLoader() override = default;
};
