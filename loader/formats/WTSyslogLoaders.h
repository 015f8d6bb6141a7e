#pragma once

// The loader of syslog messages in the firewall reporting layout, dated year
// first. Not offered on its own: the base of the loaders of firewalls that
// write this layout, which add their own formats after "WT Syslog".

#include <string>

#include "loader/DateFormatLoaders.h"

class TWTSyslogLoader : public TDateFormatLoader {
  ADV_CLASS(TWTSyslogLoader, TDateFormatLoader)

  // "WT Syslog" (any head), dates year first.
  TWTSyslogLoader();

  void GetFormatName(std::string& name) const override { name = "WT Syslog"; }
  void GetDescription(std::string& text) const override { text = "WT Syslog"; }

 protected:
  ~TWTSyslogLoader() override = default;
};
