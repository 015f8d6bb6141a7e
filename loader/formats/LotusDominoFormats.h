#pragma once

// The Lotus Domino web server's access log: BorderManager's common layout,
// read by its parser unchanged.

#include "loader/FormatClasses.h"
#include "loader/formats/NovellFormats.h"

class TLotusDominoFormat : public TNovellBordermanagerStandardFormat {
  ADV_CLASS(TLotusDominoFormat, TNovellBordermanagerStandardFormat)
  ADV_FORMAT_NAME("Lotus Domino Webserver")

 protected:
  ~TLotusDominoFormat() override = default;
};
