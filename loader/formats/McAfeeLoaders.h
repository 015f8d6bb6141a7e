#pragma once

// The McAfee SMTP gateway's message report.

#include <string>

#include "loader/DateFormatLoaders.h"

class TMcAfeeLoader : public TDateFormatLoader {
  ADV_CLASS(TMcAfeeLoader, TDateFormatLoader)

  // Its one format.
  TMcAfeeLoader();

  void GetFormatName(std::string& name) const override { name = "McAfee"; }
  void GetDescription(std::string& text) const override { text = "WebShield SMTP"; }

 protected:
  ~TMcAfeeLoader() override = default;
};
