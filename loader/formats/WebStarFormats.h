#pragma once

// The WebSTAR proxy server's log, fields separated by tabs:
//   date time f2 client url status cached size duration

#include <string_view>

#include "loader/CustomFormats.h"
#include "loader/FormatClasses.h"

class TWebStarProxyFormat : public TCustomFormat {
  ADV_CLASS(TWebStarProxyFormat, TCustomFormat)
  ADV_FORMAT_NAME("WebSTAR Proxy Server")

  TWebStarProxyFormat();

  // A Resource field without ":" is a path: 80 for Web, 21 for File
  // Transfer, else 0. A URL gives the number between its second ":" and the
  // next "/" (0 without one).
  int GetSitePort() override;
  bool FillsFromTable() const override { return false; }

 protected:
  ~TWebStarProxyFormat() override = default;
};
