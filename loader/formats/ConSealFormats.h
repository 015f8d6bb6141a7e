#pragma once

// The ConSeal firewall: blank-separated lines whose tenth, eleventh or
// twelfth field on holds "src=", "dst=" and the two ports as name=value
// pairs; date and time stand first.

#include <string_view>

#include "loader/FormatClasses.h"
#include "loader/IndexFormats.h"

class TConSealFormat : public TIndexFormat {
  ADV_CLASS(TConSealFormat, TIndexFormat)
  ADV_FORMAT_NAME("ConSeal Firewall")

  TConSealFormat();

  // A line without " src=" gives no hit; others are read field by field.
  bool ParseLine(std::string_view line, THit& hit) override;
  // Blanks; then the shift of the pairs: 0 when field 9 begins "src=", 1
  // when field 10 does, else 2.
  void Split(std::string_view line) override;
  // At least 13 fields, the last holding "=".
  bool IsValid() override;
  // The values of "src=" and "dst=" without "," and "." at their ends.
  std::string_view GetUser() override;
  std::string_view GetSite() override;
  // The port values as strict integers: a malformed one fails the line.
  int GetUserPort() override;
  int GetSitePort() override;

  int Shift() const { return shift_; }

 protected:
  ~TConSealFormat() override = default;

 private:
  // The value after the first "=" of field `index` + the shift, trimmed.
  std::string_view PairValue(int index) const;

  int shift_ = 0;
};
