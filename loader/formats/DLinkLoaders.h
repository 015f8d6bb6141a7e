#pragma once

// The loader of the D-Link DFL-1600 firewall, whose events are Clavister's.

#include <string>

#include "loader/DateFormatLoaders.h"

class TDLinkLoader : public TDateFormatLoader {
  ADV_CLASS(TDLinkLoader, TDateFormatLoader)

  TDLinkLoader();

  void GetFormatName(std::string& name) const override { name = "D-Link"; }
  void GetDescription(std::string& text) const override { text = "DFL-1600"; }

 protected:
  ~TDLinkLoader() override = default;
};
