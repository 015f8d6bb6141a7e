#pragma once

// The Bloxx web filter's loader: its W3C-style and syslog logs; dates in
// the locale's order.

#include <string>

#include "loader/DateFormatLoaders.h"

class TBloxxLoader : public TDateFormatLoader {
  ADV_CLASS(TBloxxLoader, TDateFormatLoader)

  TBloxxLoader();

  void GetFormatName(std::string& name) const override { name = "Bloxx"; }
  void GetDescription(std::string& text) const override { text = "Bloxx Proxy (W3C, Syslog)"; }

 protected:
  ~TBloxxLoader() override = default;
};
