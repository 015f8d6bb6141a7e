/*
 * Merges a column table into a format entry by entry; a negative entry is skipped, so the existing
 * mapping survives.
 */
#include "loader/CustomFormats.h"

#include <typeinfo>

TCustomFormat::TCustomFormat() { SetSeparator(" "); }

void TCustomFormat::ApplyIndices(const TIndexTable& indices) {
  for (int32_t i = 0; i < kIndexAttributeCount; ++i) {
    if (indices[i] >= 0) SetIndex(static_cast<TIndexAttribute>(i), indices[i]);
  }
}

bool TCustomFormat::FillsFromTable() const { return typeid(*this) == typeid(TCustomFormat); }
