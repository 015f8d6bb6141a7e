/*
 * Parses semicolon-separated connection lines with one column map that is rebuilt when the layout
 * changes. ParseLine picks the layout from the first character before the inherited parse reads
 * any column. The flag UseLayout stores then tells GetDateTime whether to read two columns or cut
 * one by position.
 */
#include "loader/formats/NetintactFormats.h"

#include <cmath>

#include "loader/LoaderSupport.h"
#include "model/loaders/DateTimeSupport.h"

namespace {

// A slice of the Date column that stops at its end.
std::string_view PacketLogicSlice(std::string_view text, std::size_t from, std::size_t count) {
  // substr throws when the start lies past the end, so a short date yields an empty slice instead.
  return from < text.size() ? text.substr(from, count) : std::string_view();
}

}  // namespace

TPacketLogicFormat::TPacketLogicFormat() {
  SetSeparator(";");
  SetKeepEmpty(true);
  UseLayout(false);
}

void TPacketLogicFormat::UseLayout(bool alternate) {
  using A = TIndexAttribute;
  // Without a Time column each later index drops by one: UserPort moves from 4 to 3, Site from 8
  // to 7.
  const int shift = alternate ? 1 : 0;
  SetIndex(A::Date, 0);
  SetIndex(A::Time, alternate ? -1 : 1);
  SetIndex(A::UserIP, 2 - shift);
  SetIndex(A::SiteIP, 3 - shift);
  SetIndex(A::UserPort, 4 - shift);
  SetIndex(A::SitePort, 5 - shift);
  SetIndex(A::Protocol, 7 - shift);
  SetIndex(A::Site, 8 - shift);
  alternate_ = alternate;
  // IsValid compares this value with the field count, so it must follow the map.
  ComputeHighestIndex();
}

bool TPacketLogicFormat::ParseLine(std::string_view line, THit& hit) {
  if (BeginsWithText(line, "Time")) return false;
  const bool alternate = line.empty() || line[0] < '0' || line[0] > '9';
  if (alternate != alternate_) UseLayout(alternate);
  return inherited::ParseLine(line, hit);
}

bool TPacketLogicFormat::IsValid() { return HighestIndex() < FieldCount(); }

TDateTime TPacketLogicFormat::GetDateTime() {
  if (!alternate_) return inherited::GetDateTime();
  const std::string_view date = GetField(TIndexAttribute::Date);
  // In "Tue 15 Jun 10:00:00 2026" the month starts at 7, the time at 11 and the year at 20.
  const std::size_t month_at = PacketLogicSlice(date, 7, 1) == " " ? 8 : 7;
  const int day = IntegerOrDefault(PacketLogicSlice(date, 4, 2), 0);
  const int month = MonthAbbrevToNumber(PacketLogicSlice(date, month_at, 3));
  const int year = IntegerOrDefault(PacketLogicSlice(date, month_at + 13, 4), 0);
  TDateTime day_date = 0;
  if (!TryEncodeDateParts(year, month, day, day_date)) FailDate(date);
  const double time = ParseTime(PacketLogicSlice(date, month_at + 4, 8));
  return AdjustDateTime(std::trunc(day_date) + (time - std::trunc(time)));
}
