/*
 * Checks how a bundle of criteria and period filters becomes one flat list for a run, and how the
 * bundle is cleared, stored and copied. BuildFilters fills a TFilters from the bundle, and that
 * list then goes through Prepare, Accepts and Unprepare. Criteria enter the list as copies and
 * periods as shared objects, so a change to the bundle's periods reaches a list already built.
 * Each test sets up a TRecordingContext before it makes its bundle.
 */
#include "model/selection/HitFilters.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "foundation/persistence/AdvReaders.h"
#include "foundation/persistence/AdvWriters.h"
#include "foundation/documents/AdvXMLFilers.h"
#include "model/hits/Hits.h"
#include "model/selection/CriterionKinds.h"
#include "model/selection/PeriodFilters.h"
#include "model/selection/ValueFilters.h"
#include "tests/model/selection/RecordingContext.h"
#include "tests/model/selection/SelectionTesting.h"

namespace {

// Each name is followed by a blank, the last one too, so one string comparison checks both the
// members and their order.
std::string ClassNames(const TFilters& filters) {
  std::string names;
  for (int32_t i = 0; i < filters.GetCount(); ++i) names += std::string(filters.GetFilter(i)->ClassName()) + " ";
  return names;
}

TEST(HitFilters, BuildPutsCriteriaCopiesFirstThenSharesTheEnabledPeriods) {
  TRecordingContext context;
  auto bundle = MakeRef<THitFilters>();
  TFilters run;
  bundle->BuildFilters(run);  // the criteria list starts disabled
  EXPECT_EQ(ClassNames(run),
            "TDatesFilter TRelativeFilter TAbsoluteFilter TDaysOfWeekFilter TTimesFilter ");
  EXPECT_EQ(run.GetFilter(0), &bundle->Dates());

  bundle->Criteria().SetEnabled(true);
  TCriterion* users = bundle->Criteria().ForceCriterion(TInputUsersCriterion::ClassInfo());
  users->SetEnabled(true);
  users->Includes().Add("fred");
  bundle->Criteria().ForceCriterion(TSitesCriterion::ClassInfo());  // left disabled
  bundle->Absolute().SetEnabled(false);
  bundle->Dates().AddRange(45000, 45001);
  // Building into a list that is already filled replaces its contents: five names come out, not
  // ten. The disabled sites criterion and the disabled absolute period are left out.
  bundle->BuildFilters(run);
  EXPECT_EQ(ClassNames(run),
            "TInputUsersCriterion TDatesFilter TRelativeFilter TDaysOfWeekFilter TTimesFilter ");
  EXPECT_NE(run.GetFilter(0), users);  // a copy
  EXPECT_EQ(run.GetFilter(1), &bundle->Dates());

  run.Prepare();
  TRef<THit> hit = MakeRef<THit>();
  hit->Clear();
  hit->SetSource("fred");
  hit->SetDateTime(45000.5);
  EXPECT_TRUE(run.Accepts(*hit));
  hit->SetSource("mary");
  EXPECT_FALSE(run.Accepts(*hit));
  hit->SetSource("fred");
  // Day 45002 lies just past the range 45000 to 45001, so the shared dates filter refuses although
  // the user matches again.
  hit->SetDateTime(45002.5);
  EXPECT_FALSE(run.Accepts(*hit));
  run.Unprepare();

  bundle->Clear();
  EXPECT_EQ(bundle->Criteria().GetCount(), 0);
  EXPECT_EQ(bundle->Dates().GetDayCount(), 0);
}

TEST(HitFilters, ProfilesCriterionIsFoundAndTheBundleIsStored) {
  TRecordingContext context;
  auto bundle = MakeRef<THitFilters>();
  bundle->Criteria().ForceCriterion(TUsersCriterion::ClassInfo())->Includes().Add("fred");
  EXPECT_FALSE(bundle->HasProfilesCriterion());
  auto input_side = MakeRef<THitFilters>();
  // Either profiles criterion, the input one or the plain one, is enough for HasProfilesCriterion,
  // and neither has been enabled here; a users criterion doesn't count.
  input_side->Criteria().ForceCriterion(TInputProfilesCriterion::ClassInfo());
  EXPECT_TRUE(input_side->HasProfilesCriterion()) << "the import's profiles criterion";
  bundle->Criteria().ForceCriterion(TProfilesCriterion::ClassInfo());
  EXPECT_TRUE(bundle->HasProfilesCriterion());
  bundle->Criteria().SetEnabled(true);
  bundle->Dates().SetDay(45000, true);
  bundle->Relative().SetLast(3);
  bundle->DaysOfWeek().SetDay(0, true);

  const std::pair<TAdvClass, TAdvClass> filers[] = {
      {&TAdvWriter::ClassInfo(), &TAdvReader::ClassInfo()},
      {&TAdvXMLWriter::ClassInfo(), &TAdvXMLReader::ClassInfo()}};
  for (const auto& [writer, reader] : filers) {
    SCOPED_TRACE(writer->name);
    auto loaded = RoundTrip(*bundle, writer, reader);
    EXPECT_TRUE(loaded->Criteria().Enabled());
    // The users and the profiles criterion both come back although they were left disabled. An
    // ASSERT is used because the next line reads the first one.
    ASSERT_EQ(loaded->Criteria().GetCount(), 2);
    EXPECT_EQ(loaded->Criteria().GetCriterion(0)->Includes().GetAsText(), "fred");
    EXPECT_TRUE(loaded->HasProfilesCriterion());
    EXPECT_TRUE(loaded->Dates().ContainsDay(45000));
    EXPECT_EQ(loaded->Relative().Last(), 3);

    auto copy = MakeRef<THitFilters>();
    // Assign makes criteria of its own, hence equal counts but different pointers.
    copy->Assign(loaded.get());
    EXPECT_EQ(copy->Criteria().GetCount(), 2);
    EXPECT_NE(copy->Criteria().GetFilter(0), loaded->Criteria().GetFilter(0));
    EXPECT_TRUE(copy->Dates().ContainsDay(45000));
  }
}

}  // namespace
