#pragma once

// The loader of the Ingate firewalls' logs: the syslog export, else the firewall's own log.

#include <string>

#include "loader/DateFormatLoaders.h"

class TIngateLoader : public TDateFormatLoader {
  ADV_CLASS(TIngateLoader, TDateFormatLoader)

  TIngateLoader();

  void GetFormatName(std::string& name) const override { name = "Ingate"; }
  void GetDescription(std::string& text) const override { text = "Ingate Firewall"; }

 protected:
  ~TIngateLoader() override = default;
};
