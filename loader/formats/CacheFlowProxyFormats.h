#pragma once

// The CacheFlow proxy's log: BorderManager's common layout under the
// product's name (its heirs, the Blue Coat and Harrowline proxy logs, the
// same).

#include "loader/FormatClasses.h"
#include "loader/formats/NovellFormats.h"

class TCacheFlowProxyFormat : public TNovellBordermanagerStandardFormat {
  ADV_CLASS(TCacheFlowProxyFormat, TNovellBordermanagerStandardFormat)
  ADV_FORMAT_NAME("CacheFlow Proxy")

 protected:
  ~TCacheFlowProxyFormat() override = default;
};
