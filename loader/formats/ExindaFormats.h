#pragma once

// The Exinda daily connection log, comma-separated under a header line:
//   date, source, destination, service port, source port, destination port, bytes
// The destination port falls back to the service port; a missing source or
// destination reads as "<Unspecified>". Every connection is Successful.

#include <string>
#include <string_view>

#include "loader/FieldFormats.h"
#include "loader/FormatClasses.h"

class TExindaFormat : public TFieldFormat {
  ADV_CLASS(TExindaFormat, TFieldFormat)
  ADV_FORMAT_NAME("Exinda Daily Log")

  TExindaFormat();

  // The head begins with "Date, Source IP" (any case).
  static bool Recognise(std::string_view head);

  // Seven fields, the header ("Date") excepted; other lines give no hit.
  bool ParseLine(std::string_view line, THit& hit) override;
  std::string_view DateText() override { return Field(0); }

 protected:
  ~TExindaFormat() override = default;

 private:
  std::string unspecified_;
};
