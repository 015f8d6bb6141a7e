/*
 * Names each port by its number's decimal text, and compares two ports by number instead.
 */
#include "model/summaries/Ports.h"

#include "foundation/support/AdvConversions.h"

void TPort::SetValue(uint32_t value) {
  inherited::SetValue(value);
  SetName(CardinalToString(value));
}

void TPorts::AddPrimaries(TPrimaries& primaries) {
  AddDimensionPrimaries(*this, primaries, DimensionRow(ClassName()));
}

int32_t TPortView::CompareKey(const TSummary& a, const TSummary& b) const {
  // By text "1024" would come before "80"; other rows use the inherited order.
  return CompareBaseValues<TPort>(a, b, [this](const TSummary& x, const TSummary& y) {
    return inherited::CompareKey(x, y);
  });
}
