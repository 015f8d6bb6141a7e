#pragma once

// The IronPort web appliance's access log, written as Squid's native log.

#include "loader/FormatClasses.h"
#include "loader/formats/SquidFormats.h"

class TIronPortFormat : public TSquidNativeFormat {
  ADV_CLASS(TIronPortFormat, TSquidNativeFormat)
  ADV_FORMAT_NAME("IronPort S650")

  TIronPortFormat() = default;

 protected:
  ~TIronPortFormat() override = default;
};
