#pragma once

// The loader of the Netbox proxy's logs.

#include <string>

#include "loader/DateFormatLoaders.h"

class TNetboxLoader : public TDateFormatLoader {
  ADV_CLASS(TNetboxLoader, TDateFormatLoader)

  // Dates in the locale's order.
  TNetboxLoader();

  void GetFormatName(std::string& name) const override { name = "Netbox"; }
  void GetDescription(std::string& text) const override { text = "Netbox"; }

 protected:
  ~TNetboxLoader() override;
};
