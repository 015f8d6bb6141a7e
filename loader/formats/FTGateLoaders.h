#pragma once

// The loader of the FTGate proxy and mail product's logs: the mail server's
// column log, the web server's W3C-style log, the proxy and mail event log
// and the mail gateway's delivery log; dates are read year, month, day.

#include <string>

#include "loader/CustomLoaders.h"

class TFTGateLoader : public TCustomBaseLoader {
  ADV_CLASS(TFTGateLoader, TCustomBaseLoader)

  TFTGateLoader();

  void GetFormatName(std::string& name) const override { name = "FTGate"; }
  void GetDescription(std::string& text) const override { text = "Proxy, Web Server, Mail"; }

 protected:
  ~TFTGateLoader() override = default;
};
