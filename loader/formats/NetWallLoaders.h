#pragma once

// The NetWall firewall: one format with a date layout of its own, so the
// loader keeps only the stream loader's settings.

#include <string>

#include "loader/StreamLoaders.h"

class TNetWallLoader : public TStreamLoader {
  ADV_CLASS(TNetWallLoader, TStreamLoader)

  TNetWallLoader();

  void GetFormatName(std::string& name) const override { name = "NetWall"; }
  void GetDescription(std::string& text) const override { text = "NetWall"; }

 protected:
  ~TNetWallLoader() override = default;
};
