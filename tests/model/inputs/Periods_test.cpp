#include "model/inputs/Periods.h"

#include <gtest/gtest.h>

#include "foundation/persistence/AdvWriters.h"
#include "foundation/support/AdvDates.h"
#include "foundation/support/Locales.h"
#include "tests/model/inputs/InputTesting.h"

using namespace input_testing;

namespace {

int32_t PeriodDay(int year, int month, int day) {
  return static_cast<int32_t>(DateEncode(year, month, day));
}

TLocale DayMonthYear() {
  TLocale locale;
  locale.short_date_format = "dd/mm/yyyy";
  locale.date_separator = '/';
  return locale;
}

// A period written before issues were counted per day.
class TOldPeriod : public TAdvPersistent {
  ADV_CLASS(TOldPeriod, TAdvPersistent)
  std::string GetClassName() const override { return "TPeriod"; }
  void Define(TAdvFiler& filer) override {
    int32_t date = 45000;
    int64_t size = 77;
    filer.Field("Date").DefineInteger(date);
    filer.Field("Size").DefineInteger64(size);
  }
};

}  // namespace

TEST(Periods, KeptSortedAndEndUpdateDropsEmptyDays) {
  TPeriods periods;
  periods.AddSize(PeriodDay(2024, 3, 5), 50);
  periods.AddSize(PeriodDay(2024, 3, 1), 10);
  periods.AddSize(PeriodDay(2024, 3, 2), 20);
  periods.AddSize(PeriodDay(2024, 3, 1), 5);
  ASSERT_EQ(periods.Count(), 3);
  EXPECT_EQ(periods.GetFirstDay(), PeriodDay(2024, 3, 1));
  EXPECT_EQ(periods.GetLastDay(), PeriodDay(2024, 3, 5));
  EXPECT_EQ(periods.GetPeriod(0)->Size(), 15);
  EXPECT_EQ(periods.IndexOfDay(PeriodDay(2024, 3, 2)), 1);
  EXPECT_EQ(periods.IndexOfDay(PeriodDay(2024, 3, 3)), -1);
  EXPECT_EQ(periods.GetSize(), 85);
  {
    TLocaleScope locale(DayMonthYear());
    EXPECT_EQ(periods.Description(), "3 days (01/03/2024 - 05/03/2024)");
  }
  periods.BeginUpdate();
  periods.AddSize(PeriodDay(2024, 3, 2), 1);
  periods.EndUpdate();
  ASSERT_EQ(periods.Count(), 1);
  {
    TLocaleScope locale(DayMonthYear());
    EXPECT_EQ(periods.Description(), "1 day (02/03/2024)");
  }
  periods.EndUpdate();
  periods.BeginUpdate();
  periods.EndUpdate();
  EXPECT_EQ(periods.Description(), "0 days");
  EXPECT_EQ(periods.GetFirstDay(), std::numeric_limits<int32_t>::max());
}

TEST(Periods, MergeAddsSizesAndIssues) {
  TPeriods ours;
  ours.AddSize(100, 10);
  TPeriods theirs;
  theirs.AddSize(100, 5);
  theirs.Force(100)->AddIssue();
  theirs.AddSize(50, 1);
  ours.Merge(theirs);
  ASSERT_EQ(ours.Count(), 2);
  EXPECT_EQ(ours.GetPeriod(0)->Date(), 50);
  EXPECT_EQ(ours.GetPeriod(1)->Size(), 15);
  EXPECT_EQ(ours.GetPeriod(1)->Issues(), 1);
}

TEST(Periods, StoredFormWithAndWithoutIssues) {
  RegisterClasses();
  TPeriods periods;
  periods.AddSize(45001, 3'000'000'000'0LL);
  periods.Force(45001)->AddIssue();
  auto back = RoundTrip(periods);
  ASSERT_EQ(back->Count(), 1);
  EXPECT_EQ(back->GetPeriod(0)->Size(), 3'000'000'000'0LL);
  EXPECT_EQ(back->GetPeriod(0)->Issues(), 1);

  TOldPeriod old;
  auto memory = Saved(old);
  TPeriod loaded;
  loaded.LoadFromStream(memory.get());
  EXPECT_EQ(loaded.Date(), 45000);
  EXPECT_EQ(loaded.Size(), 77);
  EXPECT_EQ(loaded.Issues(), 0);
}

TEST(PeriodGroups, CaptionsAndBoundsByKind) {
  TLocaleScope locale(DayMonthYear());
  struct Case {
    TPeriodKind kind;
    int32_t day;
    std::string caption;
    int32_t first;
    int32_t last;
  };
  const Case cases[] = {
      {TPeriodKind::Days, PeriodDay(2024, 12, 30), "Monday, 30/12/2024", PeriodDay(2024, 12, 30),
       PeriodDay(2024, 12, 30)},
      {TPeriodKind::Weeks, PeriodDay(2024, 12, 30), "Week 53, 2024", PeriodDay(2024, 12, 29),
       PeriodDay(2024, 12, 31)},
      {TPeriodKind::Weeks, PeriodDay(2025, 1, 1), "Week 01, 2025", PeriodDay(2025, 1, 1), PeriodDay(2025, 1, 4)},
      {TPeriodKind::Months, PeriodDay(2024, 2, 10), "February, 2024", PeriodDay(2024, 2, 1),
       PeriodDay(2024, 2, 29)},
      {TPeriodKind::Quarters, PeriodDay(2024, 8, 10), "Quarter 3, 2024", PeriodDay(2024, 7, 1),
       PeriodDay(2024, 9, 30)},
      {TPeriodKind::Years, PeriodDay(2024, 8, 10), "Year 2024", PeriodDay(2024, 1, 1), PeriodDay(2024, 12, 31)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    TPeriodGroups groups;
    groups.SetKind(c.kind);
    auto group = groups.MakeGroup(c.day);
    EXPECT_EQ(group->Name(), c.caption);
    EXPECT_EQ(group->First(), c.first);
    EXPECT_EQ(group->Last(), c.last);
  }
}

TEST(PeriodGroups, PeriodsGoIntoTheGroupOfTheirDay) {
  TPeriods periods;
  periods.AddSize(PeriodDay(2024, 12, 30), 1);
  periods.AddSize(PeriodDay(2024, 12, 31), 2);
  periods.AddSize(PeriodDay(2025, 1, 2), 4);
  periods.Force(PeriodDay(2025, 1, 2))->AddIssue();
  TPeriodGroups groups;
  groups.SetKind(TPeriodKind::Weeks);
  groups.AddPeriods(periods);
  ASSERT_EQ(groups.Count(), 2);
  EXPECT_EQ(groups.GetKindName(), "Weeks");
  EXPECT_EQ(groups.GetGroup(0)->Size(), 3);
  EXPECT_TRUE(groups.GetGroup(0)->HasNoIssues());
  EXPECT_EQ(groups.GetIssues(), 1);
  EXPECT_EQ(groups.IndexOfDay(PeriodDay(2025, 1, 3)), 1);
  EXPECT_FALSE(groups.ContainsDay(PeriodDay(2025, 1, 5)));
  groups.SortBySize();
  EXPECT_EQ(groups.GetGroup(0)->Size(), 3);
}
