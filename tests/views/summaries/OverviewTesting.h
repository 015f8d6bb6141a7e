#pragma once

// Collections under the names the overview treats apart ("Users" has the
// "Usernames" alias group, a lone "Departments" item asks for departments),
// counted by the hit's source.

#include "model/summaries/Totals.h"
#include "tests/model/summaries/SummaryTesting.h"

template <class T>
TSummariesClassInfo OverviewTestRecord(const char* name) {
  TSummariesClassInfo info = TSummariesClassInfo::Of<T>();
  info.default_name = name;
  return info;
}

class TOverviewUsers : public TTotals {
  SUMMARIES_CLASS_WITH(TOverviewUsers, TTotals, OverviewTestRecord<TOverviewUsers>("Users"))
  static const char* DefaultDescription() { return "Activity by user"; }
  TSummary* AddHit(THit& hit) override { return Force(hit.Source())->AddHit(hit); }
};

class TOverviewDepartments : public TTotals {
  SUMMARIES_CLASS_WITH(TOverviewDepartments, TTotals,
                       OverviewTestRecord<TOverviewDepartments>("Departments"))
  static const char* DefaultDescription() { return "Activity by department"; }
  TSummary* AddHit(THit& hit) override { return Force(hit.Source())->AddHit(hit); }
};
