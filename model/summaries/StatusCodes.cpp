/*
 * Names a status code by its decimal digits, so 404 becomes "404", and compares the name column
 * through CompareBaseValues, handing it the inherited comparison as well.
 */
#include "model/summaries/StatusCodes.h"

#include "foundation/support/AdvConversions.h"

void TStatusCode::SetValue(uint32_t value) {
  inherited::SetValue(value);
  SetName(CardinalToString(value));
}

void TStatusCodes::AddPrimaries(TPrimaries& primaries) {
  AddDimensionPrimaries(*this, primaries, Dimension());
}

int32_t TStatusCodeView::CompareKey(const TSummary& a, const TSummary& b) const {
  return CompareBaseValues<TStatusCode>(a, b, [this](const TSummary& x, const TSummary& y) {
    return inherited::CompareKey(x, y);
  });
}
