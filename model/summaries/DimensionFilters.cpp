/*
 * Gives an item's numeric key: the value of a TBase item, otherwise the number its name spells.
 */
#include "model/summaries/DimensionFilters.h"

#include "model/summaries/Bases.h"

uint32_t NumberOfName(std::string_view name) {
  return static_cast<uint32_t>(StringToInteger(name));
}

uint32_t NumberOfItem(const TSummary& item) {
  if (const auto* base = AdvCast<const TBase>(&item)) return base->Value();
  return NumberOfName(item.GetName());
}
