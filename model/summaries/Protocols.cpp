/*
 * Adds the protocols' summary rows through the shared dimension helper.
 */
#include "model/summaries/Protocols.h"

void TProtocols::AddPrimaries(TPrimaries& primaries) {
  AddDimensionPrimaries(*this, primaries, Dimension());
}
