#pragma once

// The BT proxy's log: comma-separated fields, a field in double quotes may
// hold the separator:
//   10.0.0.5,ann,15/06/2026,10:00:01,"http://www.example.com/a,b",200,5300,120
// 0 the client's address, 1 the user, 2 the date, 3 the time, 4 the URL (at
// once the resource, the site and the protocol's source), 5 the status
// code, 6 the bytes, 7 the duration. The user may map the columns and set
// the separator.

#include <string_view>

#include "loader/CustomFormats.h"
#include "loader/FormatClasses.h"

class TBTFormat : public TCustomFormat {
  ADV_CLASS(TBTFormat, TCustomFormat)
  ADV_FORMAT_NAME("BT Proxy")

  TBTFormat();

  // Quoted fields at the separator's first character, empty ones kept as
  // the format says.
  void Split(std::string_view line) override;
  bool FillsFromTable() const override { return false; }

 protected:
  ~TBTFormat() override = default;
};
