#pragma once

// The DrayTek Vigor 2200E+ router's syslog records: fields separated by the
// unit separator (character 31), each trimmed of the record separator
// (character 30). Field 0 is the kind, field 1 "Mon dd hh:nn:ss" (the year
// placed against the input), field 3 the message; only kind 150
// (connections) gives hits:
//   Local User: 192.168.1.10:1025 -> 10.1.2.3:80 (TCP)
//   Local User: 192.168.1.10 DNS -> 168.95.1.1 inquire www.example.com

#include <string_view>

#include "foundation/support/AdvDates.h"
#include "loader/FieldFormats.h"
#include "loader/FormatClasses.h"

class TDrayTekVigor2200EPlusRouterFormat : public TFieldFormat {
  ADV_CLASS(TDrayTekVigor2200EPlusRouterFormat, TFieldFormat)
  ADV_FORMAT_NAME("DrayTek Vigor 2200E+ Router")

  TDrayTekVigor2200EPlusRouterFormat();

  void Open() override;
  // The date of every record is read (one that does not convert raises);
  // a kind-150 record gives a hit.
  bool ParseLine(std::string_view line, THit& hit) override;
  void Split(std::string_view line) override;
  std::string_view DateText() override { return Field(1); }

 protected:
  ~TDrayTekVigor2200EPlusRouterFormat() override = default;

 private:
  TDateTime ReadDateTime(std::string_view stamp);

  TDateTime reference_ = 0;
  std::string date_text_;
};
