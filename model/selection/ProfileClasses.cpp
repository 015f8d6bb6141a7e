#include "model/ModelClasses.h"

#include "foundation/persistence/AdvFactories.h"
#include "model/selection/CategoriesFilters.h"
#include "model/selection/Metrics.h"
#include "model/selection/Synopses.h"
#include "model/selection/Triggers.h"

// Synopses, metrics and triggers are kept in settings and task results and
// read back by these names.
void RegisterProfileClasses(TAdvFactory& factory) {
  factory.RegisterArray({
      &TSynopsis::ClassInfo(),
      &TSynopses::ClassInfo(),
      &TCostSize::ClassInfo(),
      &TCostTime::ClassInfo(),
      &TMetrics::ClassInfo(),
      &TCategoriesFilter::ClassInfo(),
      &TTriggers::ClassInfo(),
      &THitTriggers::ClassInfo(),
      &TSizeTrigger::ClassInfo(),
      &TProfileTrigger::ClassInfo(),
  });
}
