#pragma once

// Interquick's proxy log: Wingate's tab-separated log, read by its parser.
// A request always gives its hit with its connection's traffic line; the
// requests waiting for their traffic are the loader's table (capped and
// recycled as Wingate's).

#include "loader/FormatClasses.h"
#include "loader/formats/WingateFormats.h"

class TInterquickFormat : public TWingateFormat {
  ADV_CLASS(TInterquickFormat, TWingateFormat)
  ADV_FORMAT_NAME("Interquick")

 protected:
  ~TInterquickFormat() override = default;
};
