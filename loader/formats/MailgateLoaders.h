#pragma once

// The loader of the Mailgate proxy's request logs; the date in their names
// is read year, month, day.

#include <string>

#include "loader/CustomLoaders.h"

class TMailgateLoader : public TCustomBaseLoader {
  ADV_CLASS(TMailgateLoader, TCustomBaseLoader)

  TMailgateLoader();

  void GetFormatName(std::string& name) const override { name = "Mailgate"; }
  void GetDescription(std::string& text) const override { text = "Mailgate (RQ)"; }

 protected:
  ~TMailgateLoader() override = default;
};
