#include "foundation/persistence/AdvFactories.h"
#include "model/ModelClasses.h"
#include "model/summaries/Groups.h"
#include "model/summaries/Selections.h"
#include "model/summaries/Selects.h"

// TDrilldown and TDrilldowns are never stored, and their names are the
// version-3 classes': they stay unregistered.
void RegisterSelectsClasses(TAdvFactory& factory) {
  factory.RegisterArray({
      &TSelects::ClassInfo(),
      &TSelection::ClassInfo(),
      &TGroups::ClassInfo(),
  });
}
