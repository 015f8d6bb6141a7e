#include "model/ModelClasses.h"

#include "foundation/persistence/AdvFactories.h"
#include "model/selection/CategoriesFilters.h"
#include "model/selection/Metrics.h"
#include "model/selection/Profiles.h"
#include "model/selection/Synopses.h"
#include "model/selection/Triggers.h"

// Synopses, metrics, triggers and profiles are kept in settings, task results
// and the profiles file and read back by these names.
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
      &TProfile::ClassInfo(),
      &TProfiles::ClassInfo(),
  });
}
