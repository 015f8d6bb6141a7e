/*
 * Checks a split firewall line and turns its "time" value into one date and time, cutting the
 * value by position.
 */
#include "loader/formats/SidewinderFormats.h"

#include <cmath>
#include <cstddef>

#include "model/loaders/DateTimeSupport.h"

namespace {

// "yyyy-mm-dd hh:nn:ss...": the date's ten characters, a blank, then at
// most nineteen characters of time.
constexpr std::size_t kSidewinderDateChars = 10;
constexpr std::size_t kSidewinderTimeFrom = 11;
constexpr std::size_t kSidewinderTimeChars = 19;

}  // namespace

bool TSidewinderFormat::IsValid() { return FieldCount() >= 7 && !Field(kTimeField).empty(); }

TDateTime TSidewinderFormat::GetDateTime() {
  const std::string_view time = Field(kTimeField);
  if (time.empty()) return 0;
  // Whole days only, so a fraction from the date part cannot add to the time of day.
  const TDateTime date = std::trunc(ParseDate(time.substr(0, kSidewinderDateChars)));
  // The length test comes first because substr raises when its start lies past the end.
  const std::string_view of_day = time.size() > kSidewinderTimeFrom
                                      ? time.substr(kSidewinderTimeFrom, kSidewinderTimeChars)
                                      : std::string_view();
  return date + StrToTimeOfDay(of_day) - TimeOffset();
}
