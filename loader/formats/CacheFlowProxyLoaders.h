#pragma once

// The loader of the CacheFlow proxy's log, in the locale's date order.

#include <string>

#include "loader/DateFormatLoaders.h"

class TCacheFlowProxyLoader : public TDateFormatLoader {
  ADV_CLASS(TCacheFlowProxyLoader, TDateFormatLoader)

  TCacheFlowProxyLoader();

  void GetFormatName(std::string& name) const override { name = "CacheFlow Proxy"; }
  void GetDescription(std::string& text) const override { text = "CacheFlow Proxy Server"; }

 protected:
  ~TCacheFlowProxyLoader() override = default;
};
