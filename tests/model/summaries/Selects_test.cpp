/*
 * Tests the set of filters that narrows the hits behind a summary. Add sorts each filter into one
 * of three lists (data filters, period filters and criteria), and Open puts those that narrow
 * something into the active list, which Accepts goes by. Open needs a catalogue, and while the set
 * is open an added filter takes effect at once. The tests follow this cycle through Close, Mark
 * and Restore, then through inheriting, cloning and storing, where they check which filters are
 * shared, copied or left out.
 */
#include "model/summaries/Selects.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/documents/AdvXMLFilers.h"
#include "foundation/persistence/AdvReaders.h"
#include "foundation/persistence/AdvWriters.h"
#include "model/selection/Catalogues.h"
#include "model/selection/HitFilters.h"
#include "model/selection/ValueFilters.h"
#include "tests/model/selection/RecordingContext.h"
#include "tests/model/selection/SelectionTesting.h"
#include "tests/model/summaries/SummaryTesting.h"

namespace {

// The class names of the members, in order.
std::string Classes(const TFilters& filters) {
  std::string out;
  for (int32_t i = 0; i < filters.GetCount(); ++i) {
    if (i) out += ' ';
    out += filters.GetFilter(i)->ClassName();
  }
  return out;
}

// Enabled and with an include, so that it counts as active. A criterion without includes is left
// out when the selects are opened.
TRef<TCriterion> ActiveCriterion() {
  auto criterion = MakeRef<TCriterion>();
  criterion->SetEnabled(true);
  criterion->Includes().Add("ann");
  return criterion;
}

// GoogleTest builds a new fixture for each test, so the filters may be changed and shared freely
// within one. The tests keep the members at hand to tell by pointer whether a list holds the same
// object or a copy.
class SelectsTest : public ::testing::Test {
 protected:
  // Days 10 to 20, user "ann", an inactive criterion and an active one.
  void AddSample(TSelects& selects) {
    selects.Add(*period_);
    selects.Add(*user_);
    selects.Add(*MakeRef<TCriterion>());  // no includes: narrows nothing
    selects.Add(*criterion_);
  }
  // Refills the one shared hit on each call, so only user and day differ between checks.
  bool Accepts(TSelects& selects, const char* user, int32_t day) {
    FillHit(*hit_, {user, "a.com", 0, 0, 0, 0, day});
    return selects.Accepts(*hit_);
  }

  TRecordingContext context_;
  TRef<TCatalogue> catalogue_ = MakeRef<TCatalogue>();
  TRef<TAbsoluteFilter> period_ = MakeRef<TAbsoluteFilter>(10, 20);
  TRef<TTestUserFilter> user_ = MakeRef<TTestUserFilter>("ann");
  TRef<TCriterion> criterion_ = ActiveCriterion();
  TRef<THit> hit_ = MakeRef<THit>();
};

}  // namespace

TEST_F(SelectsTest, OpenNeedsACatalogue) {
  auto selects = MakeRef<TSelects>();
  AddSample(*selects);
  try {
    selects->Open();
    FAIL() << "opened without a catalogue";
  } catch (const EAdvanced& error) {
    EXPECT_NE(std::string(error.what()).find("Catalogue not assigned."), std::string::npos);
  }
  // The failed Open leaves the selects closed, with nothing in force.
  EXPECT_FALSE(selects->IsOpen());
  EXPECT_EQ(selects->Active().GetCount(), 0);
}

TEST_F(SelectsTest, AddRoutesAndOpenActivatesInTestOrder) {
  auto selects = MakeRef<TSelects>();
  selects->SetCatalogue(catalogue_.get());
  AddSample(*selects);
  EXPECT_EQ(Classes(selects->DataFilters()), "TTestUserFilter");
  EXPECT_EQ(Classes(selects->PeriodFilters()), "TAbsoluteFilter");
  EXPECT_EQ(Classes(selects->Criteria()), "TCriterion TCriterion");
  // Add has passed the catalogue on to the criterion, before any Open.
  EXPECT_EQ(criterion_->Catalogue(), catalogue_.get());
  EXPECT_EQ(selects->Active().GetCount(), 0);  // closed: nothing in force

  selects->Open();
  EXPECT_TRUE(selects->IsOpen());
  // The name filter sorts before the others (which share one kind); the
  // empty criterion stays out.
  ASSERT_EQ(selects->Active().GetCount(), 3);
  EXPECT_EQ(selects->Active().GetFilter(0), user_.get());
  // The order of these two is left open, so they are looked up and not compared by position.
  EXPECT_TRUE(selects->Active().Exists(criterion_.get()));
  EXPECT_TRUE(selects->Active().Exists(period_.get()));
  // Day 15 lies within 10 to 20 and the user matches. The next two checks break one condition
  // each: the user, then the day.
  EXPECT_TRUE(Accepts(*selects, "ann", 15));
  EXPECT_FALSE(Accepts(*selects, "bob", 15));
  EXPECT_FALSE(Accepts(*selects, "ann", 21));

  selects->Close();
  EXPECT_FALSE(selects->IsOpen());
  EXPECT_EQ(selects->Active().GetCount(), 0);
  // With an empty active list every hit passes, even one that fails both user and period.
  EXPECT_TRUE(Accepts(*selects, "bob", 30));
  selects->Clear();
  EXPECT_EQ(selects->DataFilters().GetCount() + selects->PeriodFilters().GetCount() +
                selects->Criteria().GetCount(),
            0);
}

TEST_F(SelectsTest, FiltersAddedAfterAMarkAreInForceUntilRestore) {
  auto selects = MakeRef<TSelects>();
  selects->SetCatalogue(catalogue_.get());
  selects->Add(*user_);
  selects->Open();
  // Mark records the state that Restore returns to, here with only the user filter.
  selects->Mark();
  selects->Add(*period_);
  auto inactive = MakeRef<TAbsoluteFilter>();  // no range: narrows nothing
  selects->Add(*inactive);
  EXPECT_EQ(Classes(selects->Active()), "TTestUserFilter TAbsoluteFilter");
  EXPECT_FALSE(Accepts(*selects, "ann", 5));
  selects->Restore();
  // Both period filters are gone, also the one without a range, which was never in force. Day 5,
  // refused while days 10 to 20 applied, is accepted again.
  EXPECT_EQ(selects->PeriodFilters().GetCount(), 0);
  EXPECT_EQ(Classes(selects->Active()), "TTestUserFilter");
  EXPECT_TRUE(Accepts(*selects, "ann", 5));
}

TEST_F(SelectsTest, InheritTakesOverClosedAndOpenSelects) {
  auto parent = MakeRef<TSelects>();
  parent->SetCatalogue(catalogue_.get());
  AddSample(*parent);

  auto from_closed = MakeRef<TSelects>();
  // Inherit takes over the catalogue, the lists and whether the parent is open. The filters
  // themselves are shared, not copied.
  from_closed->Inherit(*parent);
  EXPECT_FALSE(from_closed->IsOpen());
  EXPECT_EQ(from_closed->Catalogue(), catalogue_.get());
  EXPECT_EQ(Classes(from_closed->Criteria()), "TCriterion TCriterion");
  EXPECT_EQ(from_closed->DataFilters().GetFilter(0), user_.get());  // shared
  EXPECT_EQ(from_closed->Active().GetCount(), 0);

  parent->Open();
  auto from_open = MakeRef<TSelects>();
  from_open->Inherit(*parent);
  EXPECT_TRUE(from_open->IsOpen());
  EXPECT_EQ(Classes(from_open->Active()), Classes(parent->Active()));
  // The drilled item's filter joins the inherited ones at once.
  from_open->Add(*MakeRef<TTestDayFilter>(12));
  EXPECT_FALSE(Accepts(*from_open, "ann", 11));
  EXPECT_TRUE(Accepts(*from_open, "ann", 12));
  // The added day filter went into the lists of the heir only, so the parent still accepts day 11.
  EXPECT_TRUE(Accepts(*parent, "ann", 11));
}

TEST_F(SelectsTest, AddHitFiltersTakesTheActiveGroupsInOrder) {
  auto bundle = MakeRef<THitFilters>();
  // The criteria group has a switch of its own besides that of each criterion, and both have to be
  // on.
  bundle->Criteria().SetEnabled(true);
  bundle->Criteria().Add(ActiveCriterion());
  bundle->Dates().SetDay(40000, true);
  bundle->Absolute().SetStart(1);
  bundle->Absolute().SetFinish(2);
  bundle->DaysOfWeek().SetDay(1, true);
  auto selects = MakeRef<TSelects>();
  selects->SetCatalogue(catalogue_.get());
  selects->AddHitFilters(*bundle);
  EXPECT_EQ(Classes(selects->Criteria()), "TCriterion");
  // The order is that of the groups in AddHitFilters, not that of the calls above, which happen to
  // agree for the periods.
  EXPECT_EQ(Classes(selects->PeriodFilters()), "TDatesFilter TAbsoluteFilter TDaysOfWeekFilter");
  EXPECT_EQ(selects->DataFilters().GetCount(), 0);  // the times filter has no range

  bundle->Criteria().SetEnabled(false);
  // No catalogue is needed here, as the selects are never opened. The criterion itself is still
  // enabled, but its group is off and so adds nothing.
  auto without_criteria = MakeRef<TSelects>();
  without_criteria->AddHitFilters(*bundle);
  EXPECT_EQ(without_criteria->Criteria().GetCount(), 0);
}

TEST_F(SelectsTest, AssignGivesEachCopyItsOwnFilters) {
  auto selects = MakeRef<TSelects>();
  selects->SetCatalogue(catalogue_.get());
  AddSample(*selects);
  selects->Open();
  TRef<TSelects> copy(AdvClone(selects.get()));
  EXPECT_TRUE(copy->IsOpen());
  EXPECT_EQ(copy->Catalogue(), catalogue_.get());
  EXPECT_EQ(Classes(copy->Active()), Classes(selects->Active()));
  // Unlike Inherit, cloning copies the filters, so a change to one set leaves the other alone.
  EXPECT_NE(copy->DataFilters().GetFilter(0), user_.get());
  // What is in force is the copy's own filters, not the original's.
  EXPECT_EQ(copy->Active().GetFilter(0), copy->DataFilters().GetFilter(0));
  EXPECT_TRUE(copy->Active().Exists(copy->PeriodFilters().GetFilter(0)));
  // Position 1 is the active criterion. The one at 0 has no includes and is not in force.
  EXPECT_TRUE(copy->Active().Exists(copy->Criteria().GetFilter(1)));
  EXPECT_TRUE(Accepts(*copy, "ann", 15));
  EXPECT_FALSE(Accepts(*copy, "bob", 15));
  copy->Close();
  EXPECT_TRUE(selects->IsOpen());
}

TEST_F(SelectsTest, StoresTheThreeListsOnly) {
  auto selects = MakeRef<TSelects>();
  selects->SetCatalogue(catalogue_.get());
  auto times = MakeRef<TTimesFilter>();
  times->AddRange(9, 17);
  selects->Add(*times);
  selects->Add(*period_);
  selects->Add(*criterion_);
  // Opened before saving, to show that neither the open state nor the active list is stored.
  selects->Open();
  for (TAdvClass writer : {&TAdvWriter::ClassInfo(), &TAdvXMLWriter::ClassInfo()}) {
    SCOPED_TRACE(writer->name);
    TAdvClass reader =
        writer == &TAdvWriter::ClassInfo() ? &TAdvReader::ClassInfo() : &TAdvXMLReader::ClassInfo();
    auto loaded = RoundTrip(*selects, writer, reader);
    EXPECT_FALSE(loaded->IsOpen());
    // The catalogue is not stored either, so a loaded object needs SetCatalogue before it can be
    // opened.
    EXPECT_EQ(loaded->Catalogue(), nullptr);
    EXPECT_EQ(loaded->Active().GetCount(), 0);
    EXPECT_EQ(Classes(loaded->DataFilters()), "TTimesFilter");
    EXPECT_EQ(Classes(loaded->PeriodFilters()), "TAbsoluteFilter");
    EXPECT_EQ(Classes(loaded->Criteria()), "TCriterion");
    EXPECT_EQ(static_cast<TCriterion*>(loaded->Criteria().GetFilter(0))->Includes().GetAsText(),
              "ann");
  }
}
