#pragma once

// Vicomsoft WebCache's log: the Netscape proxy's common layout, every
// request a web request whose URL is written after a "/" ("/http://...").

#include "loader/FormatClasses.h"
#include "loader/formats/NetscapeFormats.h"

class TVicomsoftFormat : public TNetscapeFormat {
  ADV_CLASS(TVicomsoftFormat, TNetscapeFormat)
  ADV_FORMAT_NAME("Vicomsoft Web Cache")

  // Web, whatever the request.
  int GetProtocol() override;
  // The Resource field, its leading "/" skipped, is the URL; without a site
  // in it the Site field names it. The destination's address and port are
  // those of their fields.
  bool GetSiteDetails(THit& hit) override;

 protected:
  ~TVicomsoftFormat() override = default;
};
