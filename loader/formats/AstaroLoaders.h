#pragma once

// The loader of Astaro security gateways' logs, on the system's standard
// time offset and a blank separator for its Squid logs.

#include <string>

#include "loader/CustomLoaders.h"

class TAstaroLoader : public TCustomBaseLoader {
  ADV_CLASS(TAstaroLoader, TCustomBaseLoader)

  // Formats in detection order: the v7 gateway, the Squid log with a syslog
  // prefix, the SMTP engine, the plain Squid log (any head).
  TAstaroLoader();

  void GetFormatName(std::string& name) const override { name = "Astaro"; }
  void GetDescription(std::string& text) const override { text = "Astaro"; }

 protected:
  ~TAstaroLoader() override = default;
};
