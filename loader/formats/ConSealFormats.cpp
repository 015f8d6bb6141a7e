/*
 * Reads blank-separated firewall lines whose address and port pairs may start at one of three
 * fields. Split finds that start and stores it as a shift, which the side and port getters apply,
 * so they need a Split of the same line first.
 */
#include "loader/formats/ConSealFormats.h"

#include "loader/LoaderSupport.h"

namespace {

const TCharSet& ConSealValueTrim() {
  static const TCharSet set(",.");
  return set;
}

}  // namespace

TConSealFormat::TConSealFormat() {
  SetSeparator(" ");
  SetIndex(TIndexAttribute::Date, 0);
  SetIndex(TIndexAttribute::Time, 1);
}

bool TConSealFormat::ParseLine(std::string_view line, THit& hit) {
  if (line.find(" src=") == std::string_view::npos) return false;
  return TFieldFormat::ParseLine(line, hit);
}

void TConSealFormat::Split(std::string_view line) {
  inherited::Split(line);
  if (BeginsWithText(Field(9), "src=")) {
    shift_ = 0;
  } else if (BeginsWithText(Field(10), "src=")) {
    shift_ = 1;
  } else {
    shift_ = 2;
  }
}

bool TConSealFormat::IsValid() {
  const int count = FieldCount();
  return count >= 13 && Field(count - 1).find('=') != std::string_view::npos;
}

std::string_view TConSealFormat::PairValue(int index) const {
  return TrimChars(CutAfterChar(Field(index + shift_), '='), ConSealValueTrim());
}

std::string_view TConSealFormat::GetUser() { return PairValue(9); }
std::string_view TConSealFormat::GetSite() { return PairValue(10); }
int TConSealFormat::GetUserPort() { return StringToInteger(PairValue(11)); }
int TConSealFormat::GetSitePort() { return StringToInteger(PairValue(12)); }
