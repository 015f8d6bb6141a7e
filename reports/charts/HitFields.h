#pragma once

// THitFields: the columns of the individual hits table in display order,
// each a pair (hit field 0..16, shown 0 or 1). Stored as its pairs (the
// form of TAdvIntegerMatch).

#include <cstdint>

#include "foundation/collections/AdvMatches.h"

class THitFields : public TAdvIntegerMatch {
  ADV_CLASS(THitFields, TAdvIntegerMatch)

  static constexpr int32_t kFieldCount = 17;

  THitFields() { Defaults(); }

  // The 17 fields in order, 1, 2, 5, 8, 13, 14 and 15 shown.
  void Defaults();
  // Adds, not shown, every field that is not listed.
  void AddMissing();
};
