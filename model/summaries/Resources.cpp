#include "model/summaries/Resources.h"

void TResources::AddPrimaries(TPrimaries& primaries) {
  AddDimensionPrimaries(*this, primaries, Dimension());
}
