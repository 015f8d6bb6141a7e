/*
 * Exercises levels and paths of levels on a handful of hits built in memory, with no storage
 * behind them. Masks, filters and collections are set on a level first; AnalyseLevels then takes
 * it through Prepare, one AddHit per hit and Complete, and the counts are read from the
 * collections or the kept hits. Further tests cover positions among collections, sameness of
 * levels, the need for profiling and moving along a path. The last test pins the rows and rules of
 * the drilldown catalogue, which also supplies the source a derived collection lacks.
 */
#include "model/summaries/Levels.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/ModelClasses.h"
#include "model/ModelContext.h"
#include "model/selection/Catalogues.h"
#include "model/selection/CategoriesFilters.h"
#include "model/summaries/DateParts.h"
#include "model/summaries/Dates.h"
#include "model/summaries/DrilldownCatalogue.h"
#include "model/summaries/PageSummaries.h"
#include "model/summaries/Users.h"
#include "tests/model/summaries/SummaryTesting.h"

namespace {

// Sites counted for every protocol but mail.
class TNoMailSites : public TTestSites {
  // The mask below is 2047 less 2. Mail is bit 1, so 2045 & 2 is zero and a level limited to mail
  // leaves these sites nothing to count.
  SUMMARIES_CLASS(TNoMailSites, TTestSites)

  static uint32_t ProtocolMask() { return 2045; }
};

// Each hit starts out as bob's at noon of day 45000, so a test that needs another user must change
// the source itself. A content offset of -1 means no content, while 0 is a real offset.
TRef<THit> Hit(uint8_t protocol, std::string_view site, int64_t content_offset = -1) {
  auto hit = MakeRef<THit>();
  hit->Clear();
  hit->SetProtocol(protocol);
  hit->SetDestination(site);
  hit->SetSource("bob");
  hit->SetDateTime(45000.5);
  hit->SetContentOffset(content_offset);
  return hit;
}

// A level over no storage; its filters need a catalogue to open.
TRef<TLevel> NewLevel(std::string_view name = "Organization") {
  auto level = MakeRef<TLevel>();
  level->SetName(name);
  // Selects borrow their catalogue: one for every test's levels.
  static const TRef<TCatalogue> catalogue = MakeRef<TCatalogue>();
  level->Selects().SetCatalogue(catalogue.get());
  return level;
}

// The day range is set before Prepare and covers just the day the hits carry. Collections and
// filters must be in place before the call, since the hits are fed only once.
void AnalyseLevels(TLevel& level, const std::vector<TRef<THit>>& hits) {
  level.SetFirstDay(45000);
  level.SetLastDay(45000);
  level.Prepare();
  for (const TRef<THit>& hit : hits) level.AddHit(*hit);
  level.Complete();
}

// A site never counted prints as "-" rather than 0, so the expected texts tell a missing item from
// an item without hits.
std::string SiteHits(TSummaries& sites) {
  std::string out;
  for (const char* name : {"web", "mail", "ftp", "bad"}) {
    const TSummary* item = sites.Get(name);
    out += std::string(name) + "=" + (item ? std::to_string(item->Hits()) : "-") + " ";
  }
  return out;
}

// The list is built once and shared between tests. Copying the vector copies only the references,
// so the hits themselves must stay unchanged.
const std::vector<TRef<THit>>& MixedHits() {
  static const std::vector<TRef<THit>> hits = {
      Hit(kProtocolHTTP, "web"), Hit(kProtocolHTTP, "web"), Hit(kProtocolSMTP, "mail"),
      Hit(kProtocolFTP, "ftp"), Hit(12, "bad")};
  return hits;
}

}  // namespace

// A collection counts a hit only if both the level's mask and its own admit the protocol. With
// mask 1 just the two web hits pass; with all protocols ftp joins them, while mail is still
// stopped by the collection; with mask 2 nothing is left.
TEST(Levels, RoutesHitsByProtocolToTheCollectionsCountingIt) {
  // (level mask, what the no-mail sites count)
  const std::vector<std::pair<uint32_t, std::string>> cases = {
      {1, "web=2 mail=- ftp=- bad=- "},
      {kAllProtocols, "web=2 mail=- ftp=1 bad=- "},
      {2, "web=- mail=- ftp=- bad=- "},
  };
  for (const auto& [mask, expected] : cases) {
    SCOPED_TRACE(mask);
    auto level = NewLevel();
    auto sites = MakeRef<TNoMailSites>();
    level->AddSummaries(*sites);
    level->SetShowSummaries(true);
    level->SetProtocolMask(mask);
    AnalyseLevels(*level, MixedHits());
    EXPECT_EQ(SiteHits(*sites), expected);
    // Every hit is counted by the level, the damaged one too.
    EXPECT_EQ(level->Hits(), 5u);
  }
}

// Six hits go in and four are kept, in the order they arrived: web, web, mail, ftp. Index 3 is
// therefore the ftp hit. Load fills a caller's hit, so one copy serves for every check.
TEST(Levels, KeepsCompactCopiesOfTheAcceptedHits) {
  auto level = NewLevel();
  level->SetShowHits(true);
  level->Selects().Add(*MakeRef<TTestUserFilter>("bob"));
  auto ann = Hit(kProtocolHTTP, "skipped");
  ann->SetSource("ann");
  std::vector<TRef<THit>> hits = MixedHits();
  hits.push_back(ann);
  AnalyseLevels(*level, hits);
  const TKeptHits& kept = level->GetHits();
  // The damaged hit reaches nothing, ann's hit is filtered away.
  ASSERT_EQ(kept.Count(), 4);
  EXPECT_FALSE(kept.HasContent());
  auto copy = MakeRef<THit>();
  kept.Load(3, *copy);
  EXPECT_EQ(copy->Destination(), "ftp");
  EXPECT_EQ(copy->Source(), "bob");
  EXPECT_EQ(copy->Protocol(), kProtocolFTP);
  EXPECT_EQ(copy->DateTime(), 45000.5);

  // No match position was set on this hit, and -1 is what it reads back as; 0 would be a position.
  EXPECT_EQ(copy->MatchPosition(), -1);

  // A hit with content marks the list; Merge unites; Truncate releases. The
  // profile keyword's place is kept with the hit.
  auto other = NewLevel();
  other->SetShowHits(true);
  // Offset 0 is the smallest that counts as content, so this hit checks the boundary against -1.
  auto profiled = Hit(kProtocolHTTP, "with", 0);
  profiled->SetMatchPosition(2);
  profiled->SetMatchLength(3);
  AnalyseLevels(*other, {profiled});
  EXPECT_TRUE(other->GetHits().HasContent());
  level->Merge(*other);
  EXPECT_EQ(level->GetHits().Count(), 5);
  EXPECT_TRUE(level->GetHits().HasContent());
  other.reset();  // the merged texts live on in the shared arena
  // Merged hits are appended: the four own hits keep indexes 0 to 3 and the new one lands at 4.
  level->GetHits().Load(4, *copy);
  EXPECT_EQ(copy->Destination(), "with");
  EXPECT_EQ(copy->MatchPosition(), 2);
  EXPECT_EQ(copy->MatchLength(), 3u);
  // Sorting reorders the kept hits themselves, so indexes used before it no longer hold. By
  // destination the order is ftp, mail, web, web, with.
  level->GetHits().SortWith(&THits::CompareByDestination);
  level->GetHits().Load(0, *copy);
  EXPECT_EQ(copy->Destination(), "ftp");

  auto path = MakeRef<TLevels>();
  path->AddLevel(*level);
  path->GoFirst();
  // The path has no level after the current one to remove, yet the current level's kept hits are
  // released along with their bytes.
  path->Truncate();
  EXPECT_EQ(level->GetHits().Count(), 0);
  EXPECT_EQ(level->GetHits().BytesKept(), 0u);
}

// Days are summed from dates, which this level was not given. Preparing it appends a dates
// collection behind the days, hence two collections with the dates at index 1.
TEST(Levels, MakesTheSourceOfADerivedCollection) {
  RegisterModelClasses();
  auto level = NewLevel();
  auto days = MakeRef<TDays>();
  level->AddSummaries(*days);
  level->SetShowSummaries(true);
  AnalyseLevels(*level, MixedHits());
  ASSERT_EQ(level->GetSummaryCount(), 2);
  EXPECT_NE(AdvCast<TDates>(level->GetSummary(1)), nullptr);
  // The derived days hold the sums of the dates: the four routed hits, all
  // of one day.
  std::vector<uint64_t> counted;
  days->First();
  while (days->More()) {
    // Days without hits are skipped, so the check does not depend on how many empty items the
    // collection holds.
    if (const uint64_t hits = days->Next()->Hits()) counted.push_back(hits);
  }
  EXPECT_EQ(counted, std::vector<uint64_t>{4});
}

// Four collections of one class hold 0, 1, 2 and 0 items, which lets each lookup tell empty,
// single-item and larger collections apart.
TEST(Levels, PositionsAmongCollectionsWithItems) {
  auto level = NewLevel();
  std::vector<TRef<TNoMailSites>> sites;
  for (int i = 0; i < 4; ++i) {
    sites.push_back(MakeRef<TNoMailSites>());
    level->AddSummaries(*sites.back());
  }
  // Two collections of the same name: the second is ignored.
  EXPECT_EQ(level->GetSummaryCount(), 1);
  level->DeleteSummaries(0);
  for (int i = 0; i < 4; ++i) {
    // Inserting into the list directly gets round the check for equal names in AddSummaries. The
    // list receives a reference of its own, and the test keeps the one in `sites`.
    level->Summaries().Insert(i, TRef<TSummary>::Linked(sites[static_cast<std::size_t>(i)].get()).release());
  }
  // Items: none, one, two, none.
  sites[1]->Force("a");
  sites[2]->Force("a");
  sites[2]->Force("b");
  EXPECT_EQ(level->CountNonEmpty(), 2);
  EXPECT_TRUE(level->AnyHasItems());
  EXPECT_EQ(level->IndexOfNonEmpty(0), 1);
  EXPECT_EQ(level->IndexOfNonEmpty(1), 2);
  // Only two collections have items, so position 5 does not exist and the last index, 3, comes
  // back.
  EXPECT_EQ(level->IndexOfNonEmpty(5), 3);
  level->SetCurrent(3);
  EXPECT_EQ(level->CountNonEmptyBeforeCurrent(), 2);
  // Of several collections of the class the last one is found. The match is on the exact class:
  // asking for the base class gives -1.
  EXPECT_EQ(level->IndexOfClass(TNoMailSites::ClassInfo()), 3);
  EXPECT_EQ(level->IndexOfClass(TTestSites::ClassInfo()), -1);
  // The collection at index 1 has a single item, which offers no choice, so the selection goes on
  // to index 2 with its two items.
  level->SelectFirstUseful();
  EXPECT_EQ(level->Current(), 2);

  level->SetCurrent(3);
  // Indexes 0 and 3 go, and the old 1 and 2 become 0 and 1. The current collection was one of
  // those dropped, so the selection moves to the last one left.
  level->DropEmpty();
  EXPECT_EQ(level->GetSummaryCount(), 2);
  EXPECT_EQ(level->Current(), 1);
  EXPECT_EQ(level->GetCurrentSummaries(), sites[2].get());

  auto empty = NewLevel();
  empty->SelectFirstUseful();
  EXPECT_EQ(empty->Current(), -1);
  EXPECT_EQ(empty->IndexOfNonEmpty(0), -1);
  EXPECT_EQ(empty->GetCurrentSummaries(), nullptr);
}

// Names are compared without regard to case, selected items by pointer. A different user object
// also called bob therefore makes a different level, and so does a changed display setting.
TEST(Levels, SameAsComparesSelectedItemsByIdentity) {
  auto users = MakeRef<TUsers>();
  TSummary* bob = users->Force("bob");
  auto a = NewLevel("bob");
  auto b = NewLevel("BOB");
  a->Selected().Add(TRef<TSummary>::Linked(bob).release());
  b->Selected().Add(TRef<TSummary>::Linked(bob).release());
  EXPECT_TRUE(a->IsSameAs(*b));
  // A copy selects the very same items.
  TRef<TLevel> copy(AdvClone(a.get()));
  EXPECT_TRUE(copy->IsSameAs(*a));
  b->SetShowHits(true);
  EXPECT_FALSE(a->IsSameAs(*b));
  auto c = NewLevel("bob");
  auto other_bob = MakeRef<TUser>();
  other_bob->SetName("bob");
  c->Selected().Add(other_bob.release());
  EXPECT_FALSE(a->IsSameAs(*c));
}

// One reason is enough: pages shown, a categories filter on the level, or such a filter on the
// path around it. For several roots, one that needs profiling decides for all.
TEST(Levels, ProfilingIsRequiredForCategoriesPagesAndProfileFilters) {
  auto level = NewLevel();
  EXPECT_FALSE(level->RequiresProfiling());
  level->SetShowPages(true);
  EXPECT_TRUE(level->RequiresProfiling());

  auto filtered = NewLevel();
  filtered->SetShowHits(true);
  auto categories = MakeRef<TCategoriesFilter>();
  categories->AddValue("News");
  filtered->Selects().Add(*categories);
  filtered->Prepare();
  EXPECT_TRUE(filtered->ShowsCategories());
  EXPECT_TRUE(filtered->RequiresProfiling());
  filtered->Complete();

  auto path = MakeRef<TLevels>();
  path->AddLevel(*NewLevel());
  EXPECT_FALSE(path->RequiresProfiling());
  path->Selects().DataFilters().Add(TRef<TFilter>::Linked(categories.get()));
  EXPECT_TRUE(path->RequiresProfiling());
  auto collection = MakeRef<TUsers>();
  EXPECT_TRUE(RootsRequireProfiling({path.get(), collection.get()}));
  EXPECT_FALSE(RootsRequireProfiling({collection.get()}));
}

// Back and Forward stop at the ends: the third Forward stays at index 2. Truncate keeps the
// current level and removes those after it, so from b only c goes.
TEST(Levels, PathMovesBackForwardAndTruncates) {
  auto path = MakeRef<TLevels>();
  EXPECT_EQ(path->Current(), -1);
  EXPECT_EQ(path->GetCurrent(), nullptr);
  std::vector<TRef<TLevel>> levels;
  for (const char* name : {"a", "b", "c"}) {
    levels.push_back(NewLevel(name));
    path->AddLevel(*levels.back());
  }
  path->GoFirst();
  EXPECT_EQ(path->GetCurrent(), levels[0].get());
  // A level without collections has none to select, so entering it selects the hits instead.
  EXPECT_EQ(levels[0]->Current(), TLevel::kShowHits);
  path->Back();
  EXPECT_EQ(path->Current(), 0);
  path->Forward();
  path->Forward();
  path->Forward();
  EXPECT_EQ(path->Current(), 2);
  path->Back();
  path->Truncate();
  EXPECT_EQ(path->GetCount(), 2);
  EXPECT_EQ(path->GetCurrent()->Name(), "b");
  EXPECT_TRUE(path->ExistsIndex(1));
  EXPECT_FALSE(path->ExistsIndex(2));
  path->DeleteLevel(0);
  EXPECT_EQ(path->GetFirst()->Name(), "b");

  // Paths merge level by level; another shape merges nothing.
  auto other = MakeRef<TLevels>();
  // The path still holds b while the other is empty, and unequal counts throw.
  EXPECT_THROW(path->Merge(*other), EAdvanced);
  path->Reset();
  EXPECT_EQ(path->GetCount(), 0);
  EXPECT_EQ(path->Current(), -1);
}

TEST(DrilldownCatalogue, TheRowsSortedByOrderWithTheirRules) {
  RegisterModelClasses();
  const TDrilldowns& catalogue = ModelContext().DrilldownCatalogue();
  ASSERT_EQ(catalogue.Count(), 37);
  for (int32_t i = 1; i < catalogue.Count(); ++i) {
    // The comparison is strict, so two rows may not share an order; gaps between orders are
    // allowed.
    EXPECT_LT(catalogue.GetDrilldown(i - 1)->Order(), catalogue.GetDrilldown(i)->Order());
  }
  std::string rows;
  for (int32_t i = 0; i < catalogue.Count(); ++i) {
    const TDrilldown& d = *catalogue.GetDrilldown(i);
    // A row reads class:view:order:image and ends in a space. The leading space in the searched
    // texts below anchors a match at the start of a row.
    rows += std::string(d.SummaryClass()->info.name) + ":" + d.ViewClass()->name + ":" +
            std::to_string(d.Order()) + ":" + std::to_string(d.ImageIndex()) + " ";
  }
  EXPECT_TRUE(rows.starts_with(
      "TDepartments:TDepartmentView:0:0 TUsers:TUserView:2:1 "
      "TSourceAddresses:TSourceAddressView:3:2 TSites:TSiteView:4:3 "
      "TDestinationAddresses:TDestinationAddressView:5:4 TEmails:TEmailView:6:5 "))
      << rows;
  EXPECT_TRUE(rows.ends_with(" THours:THourView:36:28 TInternetUsers:TInternetUserView:65535:29 "));
  EXPECT_NE(rows.find(" TBlockeds:TBlockedView:16:35 TCacheds:TCachedView:17:34 "),
            std::string::npos);

  // The names are joined in stored order, so the expected texts pin the order of the classes as
  // well as their presence. No classes give an empty text.
  auto names = [](const TSummariesClasses& classes) {
    std::string out;
    for (int32_t i = 0; i < classes.Count(); ++i) {
      out += std::string(classes.GetSummariesClass(i)->info.name) + " ";
    }
    return out;
  };
  const TDrilldown& users = *catalogue.GetByName("Users");
  EXPECT_EQ(names(users.Includes()), "TSessions ");
  EXPECT_EQ(names(users.Excludes()),
            "TDepartments TEmails TRecipientDomains TRecipients TSenderDomains TSenders TSubjects ");
  EXPECT_EQ(names(catalogue.GetByName("Senders")->Excludes()),
            "TBrowsers TDepartments TEmails TExtensions TKeywords TQueries TReferers TResources "
            "TSessions TSites TSuffixes TURLs TUsers TWebsiteDomains ");
  EXPECT_EQ(names(catalogue.GetByName("Sessions")->Excludes()),
            "TDates TDays TEmails TMonths TRecipientDomains TRecipients TSenderDomains TSenders "
            "TSourceAddresses TSubjects TUsers TWeeks TYears ");
  EXPECT_EQ(names(catalogue.GetByName("Dates")->Excludes()), "TDays TMonths TWeeks TYears ");
  EXPECT_EQ(names(catalogue.GetByName("Protocols")->Excludes()), "");
  EXPECT_EQ(names(catalogue.GetByName("Protocols")->Includes()), "");

  // Lookup by name ignores case, and an unknown name yields an empty reference instead of an
  // exception.
  TRef<TSummaries> made = catalogue.CreateByName("dates");
  ASSERT_TRUE(made);
  EXPECT_EQ(made->ClassName(), std::string("TDates"));
  EXPECT_FALSE(catalogue.CreateByName("Nothing"));
}
