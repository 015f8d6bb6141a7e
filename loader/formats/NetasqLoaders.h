#pragma once

// The loader of Netasq firewalls' syslog lines, dated year first.

#include <string>

#include "loader/DateFormatLoaders.h"

class TNetasqLoader : public TDateFormatLoader {
  ADV_CLASS(TNetasqLoader, TDateFormatLoader)

  TNetasqLoader();

  void GetFormatName(std::string& name) const override { name = "Netasq"; }
  void GetDescription(std::string& text) const override { text = "Netasq"; }

 protected:
  ~TNetasqLoader() override = default;
};
