#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "foundation/FoundationClasses.h"
#include "foundation/persistence/AdvFactories.h"
#include "model/ModelClasses.h"
#include "model/summaries/DimensionTable.h"

// Every collection, view and stored filter of the date, time, mail, derived
// and profile dimensions is made by its name, so analyses, templates and
// selections that name them read back; the collections answer as their row.
TEST(TimeAndMailClasses, BuiltDimensionClassesAreInTheFactory) {
  auto factory = MakeRef<TAdvFactory>();
  RegisterFoundationClasses(*factory);
  RegisterModelClasses(*factory);
  for (std::string_view collection :
       {"TDepartments", "TWebsiteDomains", "TSuffixes", "TCategories", "TInternetUsers", "TEmails",
        "TSenders", "TRecipients", "TSubjects", "TSenderDomains", "TRecipientDomains", "TDates",
        "TMonths", "TWeeks", "TDays", "THours", "TYears"}) {
    SCOPED_TRACE(collection);
    const TDimensionRow& row = DimensionRow(collection);
    for (std::string_view name : {row.collection, row.view, row.filter, row.list_filter}) {
      const bool filter = name == row.filter || name == row.list_filter;
      if (filter && !row.filters_registered) {
        EXPECT_EQ(factory->GetClass(name), nullptr) << name;
        continue;
      }
      SCOPED_TRACE(name);
      TRef<TAdvObject> made = factory->Make(name);
      ASSERT_NE(made, nullptr);
      EXPECT_STREQ(made->ClassName(), std::string(name).c_str());
    }
    TRef<TAdvObject> made = factory->Make(row.collection);
    const auto* summaries = AdvCast<TSummaries>(made.get());
    ASSERT_NE(summaries, nullptr);
    EXPECT_EQ(summaries->Name(), row.default_name);
    EXPECT_EQ(summaries->Class().ProtocolMask(), row.protocol_mask);
    EXPECT_EQ(summaries->IsHitFed(), row.IsHitFed());
    EXPECT_EQ(summaries->GetSourceName(), row.source);
  }
}
