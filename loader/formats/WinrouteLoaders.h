#pragma once

// The Winroute firewall and mail server: the mail log, then the traffic log
// in the Netscape layout (any other head). Dates in the locale's order.

#include <string>

#include "loader/CustomLoaders.h"

class TWinrouteLoader : public TCustomBaseLoader {
  ADV_CLASS(TWinrouteLoader, TCustomBaseLoader)

  TWinrouteLoader();

  void GetFormatName(std::string& name) const override { name = "Winroute"; }
  void GetDescription(std::string& text) const override { text = "Firewall, Pro, Mail"; }

 protected:
  ~TWinrouteLoader() override = default;
};
