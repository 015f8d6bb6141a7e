#pragma once

// Jana's proxy log: BorderManager's common layout, read by its parser. A
// request without a user or a site names the proxy's own remote
// administration instead of leaving them unspecified.

#include <string>

#include "loader/FormatClasses.h"
#include "loader/formats/NovellFormats.h"

class TJanaProxyFormat : public TNovellBordermanagerStandardFormat {
  ADV_CLASS(TJanaProxyFormat, TNovellBordermanagerStandardFormat)
  // The display name is stored as a loader's default format: kept as it
  // always was written.
  ADV_FORMAT_NAME("Jana Proxy Proxy")

  void GetUnspecified(std::string& text) const override { text = "Jana Proxy Remote-Admin"; }

 protected:
  ~TJanaProxyFormat() override = default;
};
