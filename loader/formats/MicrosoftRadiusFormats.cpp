/*
 * Reads Radius accounting records in two layouts. The database-compatible class finds its values
 * by fixed column numbers set in the constructor. The native class has a few fixed columns and
 * gathers the rest from number and value pairs: its Split fills `values_`, and the getters for
 * addresses, ports, sizes and seconds read from there, so they answer for the line split last.
 */
#include "loader/formats/MicrosoftRadiusFormats.h"

#include <cstdint>
#include <limits>

#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"

namespace {

// The fields before the native layout's attribute pairs.
constexpr int kRadiusFixedFields = 6;

struct TRadiusAttribute {
  std::string_view number;
  int slot;
};

}  // namespace

// --- Database-compatible layout --------------------------------------------

TMicrosoftRadiusFormat::TMicrosoftRadiusFormat() {
  SetSeparator(",");
  SetEmptyValue("-");
  // The map below counts columns, so a dropped empty field would shift each one after it.
  SetKeepEmpty(true);
  using A = TIndexAttribute;
  ClearIndices();
  SetIndex(A::Site, 0);
  SetIndex(A::Date, 2);
  SetIndex(A::Time, 3);
  SetIndex(A::Action, 4);
  SetIndex(A::HTTPMethod, 4);
  SetIndex(A::User, 5);
  SetIndex(A::UserIP, 15);
  SetIndex(A::Status, 25);
  SetIndex(A::StatusCode, 25);
  SetIndex(A::SourceSize, 33);
  SetIndex(A::DestinationSize, 34);
  SetIndex(A::Duration, 37);
}

void TMicrosoftRadiusFormat::Split(std::string_view line) {
  // Just the first character of the separator counts; a comma serves when none is set.
  const char separator = Separator().empty() ? ',' : Separator().front();
  SetFieldCount(SplitQuotedFields(line, separator, GetFields(), true));
}

bool TMicrosoftRadiusFormat::AcceptProtocol(int /*protocol*/) {
  return GetField(TIndexAttribute::Action) == "4";
}

int TMicrosoftRadiusFormat::GetStatus() {
  return GetField(TIndexAttribute::Status) == "0" ? kStatusFailed : kStatusSuccessful;
}

uint32_t TMicrosoftRadiusFormat::GetDuration() {
  const int64_t seconds = ParseIntDef(GetField(TIndexAttribute::Duration), 0);
  // 4294967295 / 1000 is 4294967, the most seconds whose milliseconds fit 32 bits. So 90 gives
  // 90000, while zero, negative or larger values give 0.
  if (seconds <= 0 || seconds > std::numeric_limits<uint32_t>::max() / 1000) return 0;
  return static_cast<uint32_t>(seconds * 1000);
}

// --- Native layout ---------------------------------------------------------

TMicrosoftRadius2Format::TMicrosoftRadius2Format() {
  SetSeparator(",");
  SetKeepEmpty(true);
}

void TMicrosoftRadius2Format::Split(std::string_view line) {
  TFieldFormat::Split(line);
  static constexpr TRadiusAttribute kRead[] = {
      {"4108", kClientAddress}, {"5", kClientPort}, {"14", kSiteAddress}, {"16", kSitePort},
      {"42", kBytesIn},         {"43", kBytesOut},  {"46", kSeconds}};
  // Cleared for each line: an attribute the new line lacks would otherwise keep a view of an
  // earlier line's text.
  for (std::string_view& value : values_) value = {};
  bool found[kRadiusValues] = {};
  // Numbers and values alternate after the fixed fields: a number is read
  // only where a number stands, never inside another attribute's value.
  for (int field = kRadiusFixedFields; field + 1 < FieldCount(); field += 2) {
    const std::string_view number = Field(field);
    for (const TRadiusAttribute& attribute : kRead) {
      // With "4108" in field 6, field 7 becomes the client address. `found` is needed because an
      // empty value is a valid first value: testing the text alone would let a later pair replace
      // it.
      if (number == attribute.number && !found[attribute.slot]) {
        values_[attribute.slot] = Field(field + 1);
        found[attribute.slot] = true;
      }
    }
  }
}

TDateTime TMicrosoftRadius2Format::GetDate() { return ParseDate(Field(2)); }
TDateTime TMicrosoftRadius2Format::GetTime() { return ParseTime(Field(3)); }
std::string_view TMicrosoftRadius2Format::DateText() { return Field(2); }
// Rests on the site port pair, so a line without one is judged as port 0.
int TMicrosoftRadius2Format::GetProtocol() { return PortToProtocol(GetSitePort()); }
std::string_view TMicrosoftRadius2Format::GetUser() { return Field(1); }
uint32_t TMicrosoftRadius2Format::GetUserIP() { return ParseIP(values_[kClientAddress]); }
std::string_view TMicrosoftRadius2Format::GetUserIPText() { return values_[kClientAddress]; }
int TMicrosoftRadius2Format::GetUserPort() { return ParseIntDef(values_[kClientPort], 0); }
std::string_view TMicrosoftRadius2Format::GetSite() { return Field(5); }
uint32_t TMicrosoftRadius2Format::GetSiteIP() { return ParseIP(values_[kSiteAddress]); }
std::string_view TMicrosoftRadius2Format::GetSiteIPText() { return values_[kSiteAddress]; }
int TMicrosoftRadius2Format::GetSitePort() { return ParseIntDef(values_[kSitePort], 0); }
uint32_t TMicrosoftRadius2Format::GetSourceSize() {
  return static_cast<uint32_t>(ParseIntDef(values_[kBytesIn], 0));
}
uint32_t TMicrosoftRadius2Format::GetDestinationSize() {
  return static_cast<uint32_t>(ParseIntDef(values_[kBytesOut], 0));
}
uint32_t TMicrosoftRadius2Format::GetDuration() {
  return static_cast<uint32_t>(ParseIntDef(values_[kSeconds], 0));
}
