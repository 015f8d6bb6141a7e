/*
 * Declares a loader that adds only its names and a constructor to the date-format loader it builds
 * on.
 */
#pragma once

// The loader of SmoothWall's proxy logs.

#include <string>

#include "loader/DateFormatLoaders.h"

class TSmoothWallProxyLoader : public TDateFormatLoader {
  ADV_CLASS(TSmoothWallProxyLoader, TDateFormatLoader)

  TSmoothWallProxyLoader();

  void GetFormatName(std::string& name) const override { name = "SmoothWall"; }
  void GetDescription(std::string& text) const override { text = "Proxy"; }

 protected:
  // Protected, so outside code cannot delete a loader directly.
  ~TSmoothWallProxyLoader() override = default;
};
