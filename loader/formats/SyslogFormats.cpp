/*
 * Reads a collector's line in two passes, first by column and then by name inside the last column,
 * reusing one field store for both.
 */
#include "loader/formats/SyslogFormats.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "loader/LoaderSupport.h"

TSyslogFormat::TSyslogFormat() {
  SetSeparator("\t");
  SetKeepEmpty(true);
  InitNameTable();
}

void TSyslogFormat::Split(std::string_view line) {
  TFieldFormat::Split(line);
  const int columns = FieldCount();
  if (columns <= 0) return;
  const std::string_view message = GetFields()[static_cast<std::size_t>(columns - 1)];
  const auto fields = GetFields().first(name_views_.size());
  // A collector that quotes its columns doubles the quotes inside them.
  SplitNamedValues(message, fields, line.starts_with('"'), places_);
  SetFieldCount(NameCount());
}

void TSyslogFormat::SetNameTable(std::span<const std::string_view> names) {
  names = names.first(std::min<std::size_t>(names.size(), kMaxFields));
  names_.assign(names.begin(), names.end());
  // The views must follow the fresh strings, and the hash the fresh views.
  name_views_.assign(names_.begin(), names_.end());
  places_ = TNamePlaces(name_views_);
}

void TSyslogFormat::InitNameTable() {}

uint32_t TSyslogFormat::SecondsAsMilliseconds(std::string_view seconds) {
  // At most 4294967 seconds, as 4294967000 still fits 32 bits; clamping comes before the
  // multiplication, which therefore cannot overflow.
  constexpr int64_t kMostSeconds = std::numeric_limits<uint32_t>::max() / 1000;
  return static_cast<uint32_t>(
      std::clamp<int64_t>(ParseIntDef(seconds, 0), 0, kMostSeconds) * 1000);
}
