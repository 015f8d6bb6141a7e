/*
 * Declares a date-aware loader that supplies its short name and description and leaves the reading
 * of lines to the format registered in its constructor.
 */
#pragma once

// The loader of the Clavister firewalls' syslog events.

#include <string>

#include "loader/DateFormatLoaders.h"

class TClavisterLoader : public TDateFormatLoader {
  ADV_CLASS(TClavisterLoader, TDateFormatLoader)

  TClavisterLoader();

  void GetFormatName(std::string& name) const override { name = "Clavister"; }
  void GetDescription(std::string& text) const override { text = "Clavister Firewall"; }

 protected:
  ~TClavisterLoader() override = default;
};
