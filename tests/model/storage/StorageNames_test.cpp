/*
 * Checks storage names that carry dates: how patterns in them expand, how they are shown and
 * looked up, and how they sort and survive storing. A name keeps its pattern and its date prefix
 * flag as entered, and the real name is worked out from the current time when asked for. Tests
 * that expand names therefore pin the clock first, for as long as the pinning object lives.
 */
#include "model/storage/StorageNames.h"

#include <string>

#include <gtest/gtest.h>

#include "foundation/FoundationClasses.h"
#include "foundation/persistence/AdvReaders.h"
#include "foundation/persistence/AdvWriters.h"
#include "model/ModelClasses.h"
#include "tests/model/selection/SelectionTesting.h"

namespace {

// 15 March 2024, 10:30 local.
TDateTime PinnedDay() { return At(2024, 3, 15, 10, 30); }

}  // namespace

TEST(StorageNames, ExpandsDatePatternsOnAPinnedDay) {
  TPinnedNow now(PinnedDay());
  struct Case {
    const char* name;
    const char* expected;
  };
  // Offsets apply from left to right before the rest formats the date: "+1y, -2d, +1m" takes
  // 2024-03-15 to 2025-03-15, 2025-03-13 and 2025-04-13. A group without its closing bracket runs
  // to the end of the name.
  const Case cases[] = {
      {"Proxy %[-1m,mmmm yyyy]", "Proxy February 2024"},
      {"%y-%m Log", "2024-March Log"},
      {"%[yyyy]", "2024"},
      {"%[+1y, -2d, +1m, yyyy-mm-dd] x", "2025-04-13 x"},
      {"%[-14d,dd mmm]", "01 Mar"},
      {"%[-1Y,yyyy] and %[+1M,mm]", "2023 and 04"},
      // Not offsets: too short, a unit not known, a count that is no number.
      {"%[+d,-1q,-xm,yyyy-mm-dd]", "2024-03-15"},
      {"%[,, ,]Proxy", "Proxy"},
      {"Proxy %[-1m,mmmm", "Proxy February"},
      // Other percent signs stay as typed: the name is no format pattern.
      {"100% %d %s %0:s %%y", "100% %d %s %0:s %2024"},
      // A date that prints "%[" is not taken for another group.
      {"%['%[']", "%["},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ExpandDatePatterns(c.name), c.expected);
  }
}

TEST(StorageNames, OffsetOutOfTheDateRangeIsAnError) {
  TPinnedNow now(PinnedDay());
  EXPECT_THROW(ExpandDatePatterns("%[+99999y,yyyy]"), EDateTime);
  EXPECT_THROW(ExpandDatePatterns("%[-999999999d,yyyy]"), EDateTime);
  // The count is the largest 32-bit value, so adding it to a month must end in the error and not
  // wrap round to a valid date.
  EXPECT_THROW(ExpandDatePatterns("%[+2147483647m,yyyy]"), EDateTime);
}

TEST(StorageNames, ResolvedDisplayAndRelativeNames) {
  TPinnedNow now(PinnedDay());
  auto plain = TStorageName::CreateNamed("/logs/%y/Proxy %m", false);
  EXPECT_TRUE(plain->HasDatePattern());
  // Only the file name is expanded.
  EXPECT_EQ(plain->ResolvedName(), "/logs/%y/Proxy March");
  EXPECT_EQ(plain->DisplayName(), "/logs/%y/Proxy %m");

  auto dated = TStorageName::CreateNamed("/logs/Proxy", true);
  EXPECT_FALSE(dated->HasDatePattern());
  // The prefix goes before the file name, not before the folder.
  EXPECT_EQ(dated->ResolvedName(), "/logs/2024-03-15 Proxy");
  EXPECT_EQ(dated->DisplayName(), "/logs/[date] Proxy");
  EXPECT_EQ(TStorageName::CreateNamed("Proxy", true)->ResolvedName(), "2024-03-15 Proxy");

  std::string relative;
  TStorageName::CreateNamed("/Data/Storages/Proxy.STORAGE", true)
      ->GetRelativeName("/data/storages", relative);
  // The folder matches in spite of its letter case and missing slash. A name from elsewhere keeps
  // its path and loses only the extension.
  EXPECT_EQ(relative, "[date] Proxy");
  TStorageName::CreateNamed("/elsewhere/Proxy.Storage", false)
      ->GetRelativeName("/data/storages/", relative);
  EXPECT_EQ(relative, "/elsewhere/Proxy");
}

TEST(StorageNames, ListLooksUpTheLastEntryAndJoinsRelativeNames) {
  TStorageNames names;
  std::string joined;
  names.GetRelativeNames("/s", joined);
  EXPECT_EQ(joined, "");

  EXPECT_EQ(names.AddNew("/s/A.Storage", false), 0);
  EXPECT_EQ(names.AddNew("/s/B", true), 1);
  EXPECT_EQ(names.AddNew("/s/A.Storage", false), 2);
  // Entries 0 and 2 are equal and the later one is found. The name must match in case, and the
  // date flag must match too.
  EXPECT_EQ(names.IndexOfName("/s/A.Storage", false), 2);
  EXPECT_EQ(names.IndexOfName("/s/A.Storage", true), -1);
  EXPECT_EQ(names.IndexOfName("/s/a.storage", false), -1);
  EXPECT_EQ(names.IndexOfDisplay("/s/[date] B"), 1);
  EXPECT_FALSE(names.ExistsDisplay("/s/B"));
  EXPECT_TRUE(names.ExistsName("/s/B", true));

  names.GetRelativeNames("/s", joined);
  EXPECT_EQ(joined, "A, [date] B, A");
  // Removes a single entry, so one of the two equal names is left.
  EXPECT_TRUE(names.RemoveDisplay("/s/A.Storage"));
  EXPECT_FALSE(names.RemoveDisplay("/s/C"));
  names.GetRelativeNames("/s", joined);
  EXPECT_EQ(joined, "A, [date] B");
}

TEST(StorageNames, SelectsSortSelectedThenDatedThenByName) {
  TStorageNameSelects selects;
  selects.AddSelect("b", false, false);
  selects.AddSelect("D", true, false);
  selects.AddSelect("c", false, true);
  selects.AddSelect("A", false, false);
  selects.AddSelect("e", true, true);
  EXPECT_EQ(selects.GetSelectedCount(), 2);
  selects.Sort();
  std::string order;
  for (int32_t i = 0; i < selects.Count(); ++i) order += selects.GetSelect(i)->Name();
  // The last argument of AddSelect is the selection and ranks first, giving e and c; the date flag
  // puts e before c, then D before the plain A and b.
  EXPECT_EQ(order, "ecDAb");
}

TEST(StorageNames, StoredWithNameAndPrefixDate) {
  RegisterFoundationClasses();
  RegisterModelClasses();
  TStorageNames names;
  names.AddNew("/s/Proxy %y", true);
  names.AddNew("Mail", false);
  auto loaded = RoundTrip(names, &TAdvWriter::ClassInfo(), &TAdvReader::ClassInfo());
  ASSERT_EQ(loaded->Count(), 2);
  // The pattern is stored unexpanded, so a loaded name follows the day it is used on, not the day
  // it was saved.
  EXPECT_EQ(loaded->GetName(0)->Name(), "/s/Proxy %y");
  EXPECT_TRUE(loaded->GetName(0)->PrefixDate());
  EXPECT_EQ(loaded->GetName(1)->Name(), "Mail");
  EXPECT_FALSE(loaded->GetName(1)->PrefixDate());
}
