/*
 * Checks how a level of summary collections becomes overview rows, and how each row's description
 * is put together as markup with links. The fixture supplies a catalogue of alias groups and a
 * list of drilldowns; BuildOverviewRows reads both through TOverviewSources, while some tests call
 * OverviewDescription directly with fewer sources. Hits are fed first, because the counts decide
 * which items are named and whether a collection gets a row.
 */
#include "views/summaries/OverviewDescriptions.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/selection/Catalogues.h"
#include "model/selection/GroupAliases.h"
#include "model/summaries/Drilldowns.h"
#include "model/summaries/Levels.h"
#include "model/summaries/OverviewRows.h"
#include "tests/model/selection/RecordingContext.h"
#include "tests/model/summaries/SummaryTesting.h"
#include "tests/reports/ReportTesting.h"
#include "tests/views/summaries/OverviewTesting.h"

namespace {

// The cast is unchecked, so it relies on ForceGroupPlain handing back a TGroupAliases.
TGroupAliases& OverviewGroup(TCatalogue& catalogue, const char* name) {
  return *static_cast<TGroupAliases*>(catalogue.ForceGroupPlain(name));
}

class OverviewDescriptionsTest : public ::testing::Test {
 protected:
  OverviewDescriptionsTest() {
    RegisterAllClasses();
    TGroupAliases& usernames = OverviewGroup(*catalogue_, "Usernames");
    usernames.Drilldowns().Include("Users");
    // Hits from "ann" should now appear under a name whose ampersand must be escaped both in the
    // link and in its text.
    static_cast<TStringAlias*>(usernames.ForceByName("Ann & Co"))->AddPattern("ann");
    // A second group serving Users gives the "View by" list two entries, so the comma and the
    // closing full stop are both exercised.
    OverviewGroup(*catalogue_, "R&D <x>").Drilldowns().Include("Users");
    auto drilldown = MakeRef<TDrilldown>();
    drilldown->SetSummaryClass(&TOverviewUsers::SummariesClass());
    drilldown->SetImageIndex(7);
    drilldowns_->Add(drilldown.release());
  }

  // These are borrowed pointers: the result may be used just as long as the fixture's references
  // hold the objects.
  TOverviewSources Sources() const { return {drilldowns_.get(), catalogue_.get(), nullptr}; }

  // Members are constructed in this order and destroyed in reverse, so the context is there before
  // the catalogue and the drilldowns and outlasts them.
  TRecordingContext context_;
  TRef<TCatalogue> catalogue_ = MakeRef<TCatalogue>();
  TRef<TDrilldowns> drilldowns_ = MakeRef<TDrilldowns>();
};

TEST_F(OverviewDescriptionsTest, RowsNameTheTopItemsAsEscapedLinks) {
  auto users = MakeRef<TOverviewUsers>();
  FeedHits(*users, {{"ann", "a", 0, 1, 1, 1, 1}, {"ann", "b", 0, 1, 1, 1, 1}, {"bob", "c", 0, 1, 1, 1, 1}});
  auto sites = MakeRef<TTestSites>();
  FeedHits(*sites, {{"ann", "<b>x</b>", 0, 1, 1, 1, 1}});
  auto empty = MakeRef<TOverviewDepartments>();
  auto level = MakeRef<TLevel>();
  // The empty collection goes in the middle on purpose: sites is added third but must come out as
  // row 1, right behind users.
  level->AddSummaries(*users);
  level->AddSummaries(*empty);
  level->AddSummaries(*sites);
  auto rows = MakeRef<TOverviews>();
  BuildOverviewRows(*level, Sources(), *rows);

  ASSERT_EQ(rows->Count(), 2);  // the empty collection has no row
  const TOverview& user_row = *rows->GetOverview(0);
  EXPECT_EQ(user_row.Name(), "Users");
  // Counts items, not hits: three hits were fed, but from two users.
  EXPECT_EQ(user_row.Count, 2);
  EXPECT_EQ(user_row.ImageIndex, 7);
  // Items through the "Usernames" group; every group name is escaped in
  // its text and its link.
  EXPECT_EQ(user_row.Description,
            "Users.<br/>Most active user by hits: <b><a drma:Ann &amp; Co>Ann &amp; Co</a></b>"
            ".<br/>View by <b><a Usernames>Usernames,</a></b> "
            "<b><a R&amp;D &lt;x&gt;>R&amp;D &lt;x&gt;.</a></b>");
  const TOverview& site_row = *rows->GetOverview(1);
  // The fixture has a drilldown for users alone, so sites gets -1 for its picture. No group serves
  // sites either, hence no "View by" part below.
  EXPECT_EQ(site_row.ImageIndex, -1);
  EXPECT_EQ(site_row.Description,
            "TestSites.<br/>Only active testsite by hits: "
            "<b><a drma:&lt;b&gt;x&lt;/b&gt;>&lt;b&gt;x&lt;/b&gt;</a></b>");
  EXPECT_EQ(OverviewNameCell(site_row), "<b><a>TestSites</a></b>");
  rows->GetOverview(1)->LinkId = "sites";
  EXPECT_EQ(OverviewNameCell(site_row), "<b><a sites>TestSites</a></b>");

  // Two items tied: both named.
  FeedHits(*users, {{"bob", "d", 0, 1, 1, 1, 1}});
  // Bob's new hit adds to the earlier ones, making it 2 to 2. With all sources null there is no
  // alias lookup, so the raw "ann" is shown and "View by" is left out.
  EXPECT_EQ(OverviewDescription(*users, {nullptr, nullptr, nullptr}),
            "Users.<br/>Most active user by hits: <b><a drma:ann>ann</a></b>, "
            "<b><a drma:bob>bob</a></b>");
}

TEST_F(OverviewDescriptionsTest, ALoneUnassignedDepartmentAsksForDepartments) {
  const std::string invitation =
      ".<br/> You may want to specify your <b><a SpecifyDepartments>Departments</a></b>.";
  struct Case {
    const char* what;
    const char* group_unknown;  // none: no "Departments" group
    const char* item;
    bool invites;
  };
  // The invitation depends on the single item being the unknown one, whether that name comes from
  // the group or, without a group, from the default.
  const Case cases[] = {
      {"no group", nullptr, "Unassigned", true},
      {"the group's unknown", "Unassigned", "Unassigned", true},
      {"a department", "Unassigned", "Sales", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto catalogue = MakeRef<TCatalogue>();
    if (c.group_unknown) catalogue->ForceGroupPlain("Departments")->SetUnknown(c.group_unknown);
    auto departments = MakeRef<TOverviewDepartments>();
    FeedHits(*departments, {{c.item, "a", 0, 1, 1, 1, 1}});
    const std::string top = "Departments.<br/>Only active department by hits: <b><a drma:" +
                            std::string(c.item) + ">" + c.item + "</a></b>";
    EXPECT_EQ(OverviewDescription(*departments, {nullptr, catalogue.get(), nullptr}),
              top + (c.invites ? invitation : ""));
  }
  // Two departments: no invitation.
  auto two = MakeRef<TOverviewDepartments>();
  FeedHits(*two, {{"Sales", "a", 0, 1, 1, 1, 1}, {"Unassigned", "a", 0, 1, 1, 1, 1}});
  // Unassigned ties with Sales at one hit each, so being among the top items is not enough; it has
  // to be the sole item.
  EXPECT_EQ(OverviewDescription(*two, {}).find("SpecifyDepartments"), std::string::npos);
}

TEST_F(OverviewDescriptionsTest, ALevelOfEmptyCollectionsHasNoRows) {
  auto level = MakeRef<TLevel>();
  auto users = MakeRef<TOverviewUsers>();
  // The collection is in the level but was fed no hits, which is what keeps it out of the rows.
  level->AddSummaries(*users);
  auto rows = MakeRef<TOverviews>();
  rows->Add(MakeRef<TOverview>().release());  // an old row goes too
  BuildOverviewRows(*level, Sources(), *rows);
  EXPECT_EQ(rows->Count(), 0);
}

}  // namespace
