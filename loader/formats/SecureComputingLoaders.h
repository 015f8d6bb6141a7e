#pragma once

// The loader of the Secure Computing SG 300 appliance's connection log.

#include <string>

#include "loader/DateFormatLoaders.h"

class TSecureComputingLoader : public TDateFormatLoader {
  ADV_CLASS(TSecureComputingLoader, TDateFormatLoader)

  // Dates in Y/M/D order.
  TSecureComputingLoader();

  void GetFormatName(std::string& name) const override { name = "Secure Computing"; }
  void GetDescription(std::string& text) const override { text = "SG 300"; }

 protected:
  ~TSecureComputingLoader() override = default;
};
