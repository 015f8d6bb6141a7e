#include "model/ModelClasses.h"

#include "foundation/persistence/AdvFactories.h"
#include "model/selection/Filters.h"
#include "model/selection/PeriodFilters.h"
#include "model/selection/ValueFilters.h"

// Filters stored in storages, tasks and selections are read back by these
// names; the other value filters are made by code only.
void RegisterFilterClasses(TAdvFactory& factory) {
  factory.RegisterArray({
      &TFilters::ClassInfo(),
      &TDataFilters::ClassInfo(),
      &TTimeFilter::ClassInfo(),
      &TTimesFilter::ClassInfo(),
      &TSizeFilter::ClassInfo(),
      &TPeriodFilters::ClassInfo(),
      &TDatesFilter::ClassInfo(),
      &TRelativeFilter::ClassInfo(),
      &TAbsoluteFilter::ClassInfo(),
      &TDaysOfWeekFilter::ClassInfo(),
  });
}
