/*
 * Groups the items of a source collection under alias names and sums them. The catalogue holds the
 * alias groups, whose patterns map an item's name to a group; an item that matches none keeps its
 * own name. Setting the source does the grouping, so the catalogue and alias must be in place
 * before it. A relation sends names through a parent grouping first. The accessor that does the
 * mapping is closed again even when a look-up throws.
 */
#include "model/summaries/Groups.h"

#include <string>

#include <gtest/gtest.h>

#include "model/selection/Catalogues.h"
#include "model/summaries/TotalViews.h"
#include "tests/model/selection/RecordingContext.h"
#include "tests/model/summaries/SummaryPrinter.h"
#include "tests/model/summaries/SummaryTesting.h"

namespace {

// An item whose group cannot be found: the alias look-up fails.
class TFailingItem : public TSummary {
  ADV_CLASS(TFailingItem, TSummary)

  TFailingItem() = default;
  std::string GetGroupName(TGroupAccess& /*access*/) const override {
    throw EAdvanced("GetGroupName", "look-up failed");
  }
};

// Its items are of the failing class, so grouping even one of them throws.
class TFailingSource : public THashSummaries {
  SUMMARIES_CLASS(TFailingSource, THashSummaries)

  static const TAdvClassInfo& ItemClass() { return TFailingItem::ClassInfo(); }
};

// Puts a space after each name, the last included, hence the expected "a b " with its trailing
// space.
std::string GroupNames(const TAdvList& list) {
  std::string out;
  for (int32_t i = 0; i < list.Count(); ++i) {
    out += std::string(static_cast<const TSummary*>(list.GetObject(i))->Name()) + ' ';
  }
  return out;
}

class GroupsTest : public ::testing::Test {
 protected:
  GroupsTest() {
    // "a" and "A" are one site with two hits. Together with b they make the sums of X: in 100 +
    // 100 + 50 = 250, out 25 and time 1 + 1 + 2 = 4.
    FeedHits(*sites_, {{"u", "a", 0, 100, 10, 1, 1},
                       {"u", "A", 0, 100, 10, 1, 1},
                       {"u", "b", 0, 50, 5, 2, 1},
                       {"u", "c", 0, 7, 1, 0, 1}});
  }
  // The catalogue holds the group and the result only refers to it. The relation is a plain name,
  // so it may name a group that is created later.
  TGroupAliases& Group(std::string_view name, std::string_view relation = {}) {
    auto* group = static_cast<TGroupAliases*>(catalogue_->ForceGroupPlain(name));
    group->SetRelation(relation);
    return *group;
  }
  static void AddAlias(TAliases& group, std::string_view name, std::string_view pattern) {
    // Calls with the same alias name add to one alias, so X can collect the patterns "a" and "b".
    static_cast<TStringAlias*>(group.ForceByName(name))->AddPattern(pattern);
  }
  TRef<TGroups> GroupsOf(TGroupAliases& alias) {
    auto groups = MakeRef<TGroups>();
    groups->SetCatalogue(catalogue_.get());
    groups->SetGroupAlias(&alias);
    // The source comes last because this call already maps and sums the items.
    groups->SetSource(sites_.get());
    return groups;
  }

  // Members are built in this order and destroyed in reverse, so the context is there before the
  // catalogue and goes after it.
  TRecordingContext context_;
  TRef<TCatalogue> catalogue_ = MakeRef<TCatalogue>();
  TRef<TTestSites> sites_ = MakeRef<TTestSites>();
};

}  // namespace

TEST_F(GroupsTest, GroupsHoldTheSumsOfTheirMembers) {
  TGroupAliases& teams = Group("Teams");
  AddAlias(teams, "X", "a");
  AddAlias(teams, "X", "b");
  auto groups = GroupsOf(teams);
  EXPECT_EQ(groups->Name(), "Teams");
  EXPECT_EQ(&groups->GetGroupAlias()->ClassType(), &TGroupAliases::ClassInfo());
  EXPECT_EQ(PrintSummary(*groups),
            "TestSites (Teams) hits=0\n"
            "  c hits=1 in=7 out=1 time=0\n"
            "  X hits=3 in=250 out=25 time=4\n");
  EXPECT_EQ(groups->GetCaption(), "TestSites (Teams)");
  EXPECT_EQ(groups->GetNoun(), "Teams");
  EXPECT_EQ(groups->SourceItemClass(), &TTotal::ClassInfo());

  TSummary& x = *groups->Get("x");
  auto members = MakeRef<TAdvList>();
  groups->BeginMembers();
  // GetMembers runs between BeginMembers and EndMembers, while AddMembers below is called on its
  // own; both must list the same source items.
  groups->GetMembers(*members, x);
  groups->EndMembers();
  EXPECT_EQ(GroupNames(*members), "a b ");
  auto mapped = MakeRef<TAdvList>();
  groups->AddMembers(*mapped, x);
  EXPECT_EQ(GroupNames(*mapped), "a b ");

  // Reset clears the titles as well as the groups, so the caption and noun are empty until a new
  // grouping.
  groups->Reset();
  EXPECT_EQ(groups->GetCount(), 0);
  EXPECT_EQ(groups->GetCaption(), "");
  EXPECT_EQ(groups->GetNoun(), "");
}

TEST_F(GroupsTest, CallersOfAnyCollectionSeeTheGroupedTitle) {
  TGroupAliases& teams = Group("Teams");
  AddAlias(teams, "X", "a");
  auto groups = GroupsOf(teams);
  // Views, overviews and reports hold the collection as a TSummaries.
  const TSummaries& collection = *groups;
  EXPECT_EQ(collection.GetCaption(), "TestSites (Teams)");
  EXPECT_EQ(collection.GetNoun(), "Teams");

  auto view = MakeRef<TTotalView>();
  view->Bind(groups.get());
  view->SetupColumns();
  EXPECT_EQ(view->GetCaption(), "TestSites (Teams)");
  EXPECT_EQ(view->Columns()->GetColumn(1)->Title(), "TestSites (Teams)");
}

TEST_F(GroupsTest, ARelationGroupsThroughTheParentAndALoopEndsTheChain) {
  // Teams does not exist yet when it is named here; the loop closes when Teams is created below
  // with Usernames as its relation.
  TGroupAliases& users = Group("Usernames", "Teams");  // loops back
  AddAlias(users, "Ann", "a");
  AddAlias(users, "Bob", "b");
  TGroupAliases& teams = Group("Teams", "Usernames");
  AddAlias(teams, "X", "Ann");
  AddAlias(teams, "X", "Bob");
  // Names pass through two steps: "a" becomes "Ann" in Usernames, and "Ann" becomes "X" in Teams.
  // Site c matches neither and stays c.
  auto groups = GroupsOf(teams);
  ASSERT_NE(groups->Parent(), nullptr);
  EXPECT_EQ(groups->Parent()->Name(), "Usernames");
  // Usernames relates back to Teams, which is already in the chain, so it gets no parent;
  // following the loop would never end.
  EXPECT_EQ(groups->Parent()->Parent(), nullptr);
  EXPECT_EQ(PrintSummary(*groups),
            "TestSites (Teams) hits=0\n"
            "  c hits=1 in=7 out=1 time=0\n"
            "  X hits=3 in=250 out=25 time=4\n");
  auto members = MakeRef<TAdvList>();
  groups->AddMembers(*members, *groups->Get("X"));
  EXPECT_EQ(GroupNames(*members), "a b ");

  // "Plain" has no relation, so the parent left from the earlier alias must go.
  groups->SetGroupAlias(&Group("Plain"));
  EXPECT_EQ(groups->Parent(), nullptr);
}

TEST_F(GroupsTest, AccessIsClosedWhenGroupingFails) {
  // An open accessor maps "a" to "X"; a closed one has no masks.
  auto mapped = [](TGroupAccess& access) {
    std::string name;
    access.Map("a", false, name);
    return name;
  };
  TGroupAliases& teams = Group("Teams");
  AddAlias(teams, "X", "a");
  auto source = MakeRef<TFailingSource>();
  // The source needs an item, since the failure comes from asking an item for its group.
  source->Force("a");
  auto groups = MakeRef<TGroups>();
  groups->SetCatalogue(catalogue_.get());
  groups->SetGroupAlias(&teams);
  // The accessor is opened by hand and shown to map, so the unchanged "a" after the exception can
  // only mean that it was closed.
  groups->Access().Open();
  ASSERT_EQ(mapped(groups->Access()), "X");
  EXPECT_THROW(groups->SetSource(source.get()), EAdvanced);
  EXPECT_EQ(mapped(groups->Access()), "a");

  // Opened again, because the failed SetSource closed it; BeginMembers must close it on failure in
  // the same way.
  groups->Access().Open();
  EXPECT_THROW(groups->BeginMembers(), EAdvanced);
  EXPECT_EQ(mapped(groups->Access()), "a");
  EXPECT_FALSE(groups->Access().Chained());
}
