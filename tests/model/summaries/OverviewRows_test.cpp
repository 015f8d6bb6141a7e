/*
 * Checks the list of overview rows: lookup by index or by name whatever the case, errors for a
 * foreign item or an index past the end, and a clone that carries a row's fields.
 */
#include "model/summaries/OverviewRows.h"

#include <gtest/gtest.h>

TEST(OverviewRows, RowsAreFoundByIndexOrNameAndCopyWhole) {
  auto rows = MakeRef<TOverviews>();
  auto users = MakeRef<TOverview>();
  users->SetName("Users");
  users->Count = 12;
  users->Description = "<b>Users</b>";
  users->ImageIndex = 3;
  // Link hands the list its own reference, so `users` can still be cloned below.
  rows->Add(users->Link());
  EXPECT_THROW(rows->Add(MakeRef<TAdvNamed>().release()), EAdvanced);
  EXPECT_EQ(rows->GetOverview(0)->Count, 12);
  EXPECT_EQ(rows->IndexByName("users"), 0);
  EXPECT_THROW(rows->GetOverview(1), EAdvanced);

  TRef<TOverview> copy(AdvClone(users.get()));
  EXPECT_EQ(copy->Name(), "Users");
  EXPECT_EQ(copy->Count, 12);
  EXPECT_EQ(copy->Description, "<b>Users</b>");
  EXPECT_EQ(copy->ImageIndex, 3);
  EXPECT_EQ(copy->LinkId, "");
}
