#pragma once

// The loader of Inferno Nettverk's Dante SOCKS server log.

#include <string>

#include "loader/DateFormatLoaders.h"

class TInfernoNettverkLoader : public TDateFormatLoader {
  ADV_CLASS(TInfernoNettverkLoader, TDateFormatLoader)

  TInfernoNettverkLoader();

  void GetFormatName(std::string& name) const override { name = "Inferno Nettverk"; }
  void GetDescription(std::string& text) const override { text = "Dante firewall"; }

 protected:
  ~TInfernoNettverkLoader() override = default;
};
