#pragma once

// The loader of the CCProxy proxy's request logs.

#include <string>

#include "loader/DateFormatLoaders.h"

class TCCProxyLoader : public TDateFormatLoader {
  ADV_CLASS(TCCProxyLoader, TDateFormatLoader)

  // Dates "Y/M/D".
  TCCProxyLoader();

  void GetFormatName(std::string& name) const override { name = "CCProxy"; }
  void GetDescription(std::string& text) const override { text = "CCProxy"; }

 protected:
  ~TCCProxyLoader() override = default;
};
