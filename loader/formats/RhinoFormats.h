#pragma once

// Allegro Surf Proxy's log: request lines, fields separated by blanks
//   date time client f3 method url ...
// or, once a line holds a tab, by tabs with one more column before the
// method:
//   date time client f3 f4 method url ...

#include <string_view>

#include "loader/FormatClasses.h"
#include "loader/IndexFormats.h"

class TRhinoFormat : public TIndexFormat {
  ADV_CLASS(TRhinoFormat, TIndexFormat)
  ADV_FORMAT_NAME("Allegro Surf Proxy")

  TRhinoFormat();

  // A line without "Request" gives no hit. The first line holding a tab
  // turns the format to the tab layout for the rest of its life.
  bool ParseLine(std::string_view line, THit& hit) override;
  // The table's kind; Unknown is Web.
  int GetProtocol() override;

 protected:
  ~TRhinoFormat() override = default;

 private:
  bool tabbed_ = false;
};
