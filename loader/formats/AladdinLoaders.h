#pragma once

// The Aladdin eSafe gateway's loader: its log of blocked requests; dates in
// the locale's order.

#include <string>

#include "loader/DateFormatLoaders.h"

class TAladdinLoader : public TDateFormatLoader {
  ADV_CLASS(TAladdinLoader, TDateFormatLoader)

  TAladdinLoader();

  void GetFormatName(std::string& name) const override { name = "Aladdin Esafe"; }
  void GetDescription(std::string& text) const override { text = "Aladdin Esafe - Blocked logs"; }

 protected:
  ~TAladdinLoader() override = default;
};
