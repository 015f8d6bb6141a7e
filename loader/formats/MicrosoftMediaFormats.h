#pragma once

// The Windows Media Services log: the W3C layout (see CommonFormats.h),
// blank-separated, "-" for an empty value, behind a "#Software:" line that
// must name the services:
//   #Software: Windows Media Services
//   #Fields: c-ip date time c-dns cs-uri-stem c-starttime x-duration c-rate c-status ...
// A "cs-url" column, when the log has one, is the resource before
// "cs-uri-stem".

#include <string_view>

#include "loader/CommonFormats.h"
#include "loader/FormatClasses.h"

class TMicrosoftWMSFormat : public TCommonFormat {
  ADV_CLASS(TMicrosoftWMSFormat, TCommonFormat)
  ADV_FORMAT_NAME("Windows Media Services")

  TMicrosoftWMSFormat();

  void GetHeaderNames(THeaderNames& names) override;
  // The "#Software:" line names "Windows Media Services".
  bool CheckSoftware(std::string_view line) override;
  // Every attribute cleared; "cs-url" maps the resource first; then each
  // attribute still unmapped takes the column of its header name (any case,
  // the last of two).
  void MapFields(const THeaderNames& names) override;
  bool FillsFromTable() const override { return false; }

 protected:
  ~TMicrosoftWMSFormat() override = default;
};
