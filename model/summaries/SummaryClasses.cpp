/*
 * Hands the factory the class records of the general summary types: items, collections, lists,
 * totals, bases, times and locations.
 */
#include "model/ModelClasses.h"

#include "foundation/persistence/AdvFactories.h"
#include "model/summaries/Locations.h"
#include "model/summaries/Bases.h"
#include "model/summaries/FiniteSummaries.h"
#include "model/summaries/SummaryLists.h"
#include "model/summaries/Times.h"
#include "model/summaries/Totals.h"

void RegisterSummaryClasses(TAdvFactory& factory) {
  // The list is kept by hand: a new class of this group is registered only once its ClassInfo is
  // added. Single dimensions such as TSubjects are not among these.
  factory.RegisterArray({
      &TSummary::ClassInfo(),
      &TSummaries::ClassInfo(),
      &THashSummaries::ClassInfo(),
      &TSummaryList::ClassInfo(),
      &TSummariesList::ClassInfo(),
      &TSummaryFilter::ClassInfo(),
      &TTotal::ClassInfo(),
      &TCustomTotals::ClassInfo(),
      &TTotals::ClassInfo(),
      &TBase::ClassInfo(),
      &TBases::ClassInfo(),
      &TFiniteSummary::ClassInfo(),
      &TFiniteSummaries::ClassInfo(),
      &TTime::ClassInfo(),
      &TCustomTimes::ClassInfo(),
      &TTimes::ClassInfo(),
      &TLocation::ClassInfo(),
      &TLocations::ClassInfo(),
      &THistory::ClassInfo(),
  });
}
