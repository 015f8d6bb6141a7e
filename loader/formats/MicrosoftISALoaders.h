#pragma once

// The loader of the ISA Server logs.

#include <string>

#include "loader/CustomLoaders.h"

class TMicrosoftISAServerLoader : public TCustomBaseLoader {
  ADV_CLASS(TMicrosoftISAServerLoader, TCustomBaseLoader)

  // Separator ", "; formats in detection order: ISA Native, ISA 2004
  // Firewall W3C, ISA 2004, ISA 2004 W3C, ISA W3C.
  TMicrosoftISAServerLoader();

  void GetFormatName(std::string& name) const override { name = "Microsoft ISA Server"; }
  void GetDescription(std::string& text) const override { text = "ISA Server, W3C Extended"; }

 protected:
  ~TMicrosoftISAServerLoader() override = default;
};
