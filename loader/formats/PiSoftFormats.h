#pragma once

// The Spoon proxy's log: syslog lines in the firewall reporting layout that
// SonicWall's hardware writes (see SonicWallFormats.h), read as that format
// reads them.

#include "loader/FormatClasses.h"
#include "loader/formats/SonicWallFormats.h"

class TSpoonProxyFormat : public TSonicWallHardwareFormat {
  ADV_CLASS(TSpoonProxyFormat, TSonicWallHardwareFormat)
  ADV_FORMAT_NAME("Spoon Proxy")

 protected:
  ~TSpoonProxyFormat() override = default;
};
