#pragma once

// The collections of the "Web Browsing Analysis" style that this program
// builds, as a new analysis counts them: for the engine tests and the
// engine benchmarks alike.

#include "foundation/persistence/AdvFactories.h"
#include "model/summaries/SummaryLists.h"

namespace engine_testing {

inline TRef<TSummaryList> WebBrowsingCollections() {
  static const char* kClasses[] = {
      "TDepartments", "TUsers",      "TSites",        "TProtocols",   "TMonths",
      "TWeeks",       "TDays",       "TDates",        "THours",       "TCategories",
      "TExtensions",  "TBrowsers",   "TReferers",     "TSucceededs",  "TBlockeds",
      "TCacheds",     "TStatusCodes", "THttpMethods", "TSuffixes",    "TKeywords",
      "TResources",   "TQueries",    "TURLs",         "TSessions",    "TInternetUsers",
      "TWebsiteDomains"};
  TRef<TSummaryList> list = MakeRef<TSummaryList>();
  // Dimensions not built into this program yet are left out.
  for (const char* name : kClasses) {
    if (Factory().GetClass(name)) list->Add(Factory().Make(name).release());
  }
  return list;
}

}  // namespace engine_testing
