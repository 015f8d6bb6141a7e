#include "model/ModelClasses.h"

#include "foundation/persistence/AdvFactories.h"
#include "model/selection/DateFilters.h"

void RegisterTimeAndMailClasses(TAdvFactory& factory) {
  factory.RegisterArray({
      // Dates and times
      &TDateFilter::ClassInfo(),
      &TMonthFilter::ClassInfo(),
      &TWeekFilter::ClassInfo(),
      &TDayFilter::ClassInfo(),
      &TYearFilter::ClassInfo(),
  });
}
