/*
 * Builds the column list from the field numbers; Defaults clears first so repeated calls add no
 * duplicates, while AddMissing keeps existing entries and their shown flags.
 */
#include "reports/charts/HitFields.h"

namespace {

bool ShownByDefault(int32_t field) {
  switch (field) {
    case 1: case 2: case 5: case 8: case 13: case 14: case 15:
      return true;
    default:
      return false;
  }
}

}  // namespace

void THitFields::Defaults() {
  Clear();
  for (int32_t field = 0; field < kFieldCount; ++field) Add(field, ShownByDefault(field) ? 1 : 0);
}

void THitFields::AddMissing() {
  for (int32_t field = 0; field < kFieldCount; ++field) {
    if (!ExistsByKey(field)) Add(field, 0);
  }
}
