#pragma once

// The loader of the Netscape proxy and messaging server logs. It takes the
// system's standard time offset when made and reads dates day first.

#include <string>

#include "loader/CustomLoaders.h"

class TNetscapeLoader : public TCustomBaseLoader {
  ADV_CLASS(TNetscapeLoader, TCustomBaseLoader)

  // Formats in detection order: Messaging Service, then the proxy's.
  TNetscapeLoader();

  void GetFormatName(std::string& name) const override { name = "Netscape"; }
  void GetDescription(std::string& text) const override {
    text = "Proxy Standard, Proxy Extended, Messaging Service";
  }

 protected:
  ~TNetscapeLoader() override = default;
};
