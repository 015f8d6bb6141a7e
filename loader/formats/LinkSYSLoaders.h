#pragma once

// The loader of the LinkSYS router's logs: dates month first.

#include <string>

#include "loader/CustomLoaders.h"

class TLinkSYSLoader : public TCustomBaseLoader {
  ADV_CLASS(TLinkSYSLoader, TCustomBaseLoader)

  TLinkSYSLoader();

  void GetFormatName(std::string& name) const override { name = "LinkSYS"; }
  void GetDescription(std::string& text) const override { text = "LinkSYS Router"; }

 protected:
  ~TLinkSYSLoader() override = default;
};
