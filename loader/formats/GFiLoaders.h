#pragma once

// The GFi mail filter's blocked-mail log.

#include <string>

#include "loader/DateFormatLoaders.h"

class TGFiLoader : public TDateFormatLoader {
  ADV_CLASS(TGFiLoader, TDateFormatLoader)

  // Its one format.
  TGFiLoader();

  void GetFormatName(std::string& name) const override { name = "GFi"; }

 protected:
  ~TGFiLoader() override = default;
};
