/*
 * Small checks and sums for a dialog that picks and orders fields, kept free of any widget.
 */
#include "views/summaries/HitFieldChoices.h"

#include "reports/documents/IndividualHitViews.h"

void LoadHitFieldsCopy(const THitFields& fields, THitFields& copy) {
  copy.Assign(&fields);
  copy.AddMissing();
}

bool HitFieldsAcceptable(const THitFields& fields) { return fields.ShownCount() > 0; }

bool HitFieldDropAccepted(int32_t dragged, int32_t target, int32_t count) {
  // An index of -1, meaning no row, is refused on either side.
  return dragged != target && dragged >= 0 && target >= 0 && dragged < count && target < count;
}

int32_t HitFieldsClientHeight(int32_t fields, int32_t row_height, int32_t buttons_height) {
  // 10 fields of 20 with a 40 high panel give 244.
  return fields * row_height + buttons_height + 4;
}
