#pragma once

// The IPSwitch mail server's SMTP log.

#include <string>

#include "loader/DateFormatLoaders.h"

class TIPSwitchLoader : public TDateFormatLoader {
  ADV_CLASS(TIPSwitchLoader, TDateFormatLoader)

  // Its one format.
  TIPSwitchLoader();

  void GetFormatName(std::string& name) const override { name = "IPSwitch"; }
  void GetDescription(std::string& text) const override { text = "IPSwitch iMail Server"; }

 protected:
  ~TIPSwitchLoader() override = default;
};
