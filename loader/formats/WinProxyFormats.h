#pragma once

// WinProxy's log: the Microsoft Proxy server's native columns, split at
// every ", " without that format's tunnel remapping.

#include <string_view>

#include "loader/FormatClasses.h"
#include "loader/formats/MicrosoftProxyFormats.h"

class TWinProxyFormat : public TMicrosoftProxyFormat {
  ADV_CLASS(TWinProxyFormat, TMicrosoftProxyFormat)
  ADV_FORMAT_NAME("WinProxy")

  // At every whole separator text; empty fields as the format keeps them.
  void Split(std::string_view line) override;

 protected:
  ~TWinProxyFormat() override = default;
};
