#pragma once

// The loader of the Sambar server's proxy logs: dates day first, written
// with their time ("D/M/Y/H/N/S").

#include <string>

#include "loader/CustomLoaders.h"

class TSambarLoader : public TCustomBaseLoader {
  ADV_CLASS(TSambarLoader, TCustomBaseLoader)

  TSambarLoader();

  void GetFormatName(std::string& name) const override { name = "Sambar"; }
  void GetDescription(std::string& text) const override { text = "Proxy"; }

 protected:
  ~TSambarLoader() override = default;
};
