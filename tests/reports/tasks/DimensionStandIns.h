#pragma once

// Stand-ins for dimensions this program does not build yet (the drilldown
// catalogue names them), registered only while the real ones are missing.

#include "foundation/persistence/AdvFactories.h"
#include "model/summaries/Summaries.h"

namespace dimension_stand_ins {

class TSessions : public TSummaries {
  SUMMARIES_CLASS(TSessions, TSummaries)
};
class TSessionView : public TAdvObject {
  ADV_CLASS(TSessionView, TAdvObject)
};

inline void RegisterMissingDimensions() {
  if (!Factory().GetClass("TSessions")) Factory().Register(&TSessions::ClassInfo());
  if (!Factory().GetClass("TSessionView")) Factory().Register(&TSessionView::ClassInfo());
}

}  // namespace dimension_stand_ins
