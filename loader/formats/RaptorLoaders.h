#pragma once

// The Raptor firewall's statistics log; dates year first (the year is the
// file's, see TRaptorFormat).

#include <string>

#include "loader/DateFormatLoaders.h"

class TRaptorLoader : public TDateFormatLoader {
  ADV_CLASS(TRaptorLoader, TDateFormatLoader)

  TRaptorLoader();

  void GetFormatName(std::string& name) const override { name = "Raptor"; }
  void GetDescription(std::string& text) const override { text = "Firewall"; }

 protected:
  ~TRaptorLoader() override = default;
};
