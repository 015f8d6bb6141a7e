/*
 * Checks how a level's users are gathered into departments by the catalogue group named
 * Departments. The fixture feeds hits to a users collection, puts it in a level stub and lets a
 * departments collection find it there by name. Departments get no hits of their own: setting the
 * level and then calling Prepare and Complete groups whatever users the level holds at that time.
 * The catalogue reaches the grouping through the shared context, so a test changes the outcome by
 * adding aliases before it regroups. Results are compared as sorted text, which keeps the order of
 * items out of the checks.
 */
#include "model/summaries/Departments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/selection/Catalogues.h"
#include "model/storage/Storages.h"
#include "model/summaries/HitTimes.h"
#include "model/summaries/Levels.h"
#include "tests/model/selection/RecordingContext.h"
#include "tests/model/selection/SelectionTesting.h"
#include "tests/model/summaries/SummaryPrinter.h"

namespace {

// A level reduced to its collections by default name.
class TDepartmentLevel : public TLevelCollections {
 public:
  // The first collection with exactly this name wins, and an absent name gives nullptr, which is
  // how a level without users looks to the departments. The pointer is borrowed: the vector keeps
  // the reference.
  TSummaries* CollectionByDefaultName(std::string_view name) override {
    for (const TRef<TSummaries>& collection : collections) {
      if (collection->Name() == name) return collection.get();
    }
    return nullptr;
  }
  std::vector<TRef<TSummaries>> collections;
};

class DepartmentsTest : public ::testing::Test {
 protected:
  DepartmentsTest() {
    // The default member initialisers run before this body, so the catalogue and the storage
    // already exist here.
    context_.catalogue = catalogue_.get();
    storage_->Sources()->BeginUpdate();
  }

  // Users counted from (user, minute of 1 March 2024) hits.
  TRef<TUsers> Users(const std::vector<std::pair<const char*, int>>& hits) {
    // All names are interned before the collection is prepared, and indexes[i] stays paired with
    // hits[i] for the loop below.
    std::vector<uint32_t> indexes;
    for (const auto& [user, minute] : hits) {
      indexes.push_back(static_cast<uint32_t>(storage_->Sources()->Intern(user)));
    }
    auto users = MakeRef<TUsers>();
    users->SetStorage(storage_.get());
    users->Prepare();
    auto hit = MakeRef<THit>();
    for (std::size_t i = 0; i < hits.size(); ++i) {
      // One hit object serves every entry, so it is cleared first to keep the fields of the
      // previous entry out of this one.
      hit->Clear();
      hit->SetSource(hits[i].first);
      // The name and the index must come from the same entry, as both identify the user of the
      // hit.
      hit->Block().SourceIndex = indexes[i];
      hit->SetDateTime(At(2024, 3, 1, 9, hits[i].second));
      // Ten bytes for each hit make the expected totals easy to check: a department with hits=3
      // must show in=30.
      hit->SetBytesIn(10);
      users->AddHit(*hit);
    }
    users->Complete();
    return users;
  }

  // The cast is unchecked and relies on ForceGroupPlain giving a TGroupAliases for the name.
  TGroupAliases& Group(std::string_view name) {
    return *static_cast<TGroupAliases*>(catalogue_->ForceGroupPlain(name));
  }
  // Calling this twice with one name adds a second pattern to the same alias: "ann*" and "bob"
  // both lead to Sales. The cast holds only for aliases that are string aliases.
  static void AddAlias(TAliases& group, std::string_view name, std::string_view pattern) {
    static_cast<TStringAlias*>(group.ForceByName(name))->AddPattern(pattern);
  }

  // The level has to be set before Prepare and Complete, as it is the only source of users here.
  // It may be null, which gives no departments, and the caller keeps it alive.
  TRef<TDepartments> Grouped(TLevelCollections* level) {
    auto departments = MakeRef<TDepartments>();
    departments->SetLevelCollections(level);
    departments->Prepare();
    departments->Complete();
    return departments;
  }

  // Members are built in this order and destroyed in reverse, so the context is there before the
  // catalogue and the storage and outlasts them.
  TRecordingContext context_;
  TRef<TCatalogue> catalogue_ = MakeRef<TCatalogue>();
  TRef<TStorage> storage_ = MakeRef<TStorage>();
};

// Lists each item as name=time with a space after it, the last one included. The lines are sorted
// by character code, so capitals come first: IT, Sales, dee, whereas PrintSummary puts dee before
// IT. The items must be TTime objects, as the cast is unchecked.
std::string DepartmentBrowsingTimes(TSummaries& collection) {
  std::string out;
  collection.First();
  std::vector<std::string> lines;
  while (collection.More()) {
    const auto* time = static_cast<const TTime*>(collection.Next());
    lines.push_back(std::string(time->Name()) + "=" + std::to_string(time->GetBrowsingTime()));
  }
  std::sort(lines.begin(), lines.end());
  for (const std::string& line : lines) out += line + " ";
  return out;
}

}  // namespace

TEST_F(DepartmentsTest, GroupTheLevelsUsers) {
  TGroupAliases& departments_group = Group("Departments");
  AddAlias(departments_group, "Sales", "ann*");
  AddAlias(departments_group, "Sales", "bob");
  AddAlias(departments_group, "IT", "cy");
  TDepartmentLevel level;
  level.collections.push_back(Users({{"ann", 0}, {"anne", 2}, {"bob", 30}, {"cy", 0}, {"dee", 0}}));

  auto departments = Grouped(&level);
  EXPECT_EQ(departments->Name(), "Departments");
  EXPECT_EQ(departments->GetCaption(), "Departments");
  // Also for callers that hold it as the groups it is.
  EXPECT_EQ(static_cast<const TGroups&>(*departments).GetCaption(), "Departments");
  EXPECT_FALSE(departments->IsHitFed());
  EXPECT_EQ(departments->GetSourceName(), "Users");
  // Sales takes ann, anne and bob, three hits of ten bytes. No pattern matches dee, who therefore
  // stands alone under the user's own name.
  EXPECT_EQ(PrintSummary(*departments),
            "Departments hits=0\n"
            "  dee hits=1 in=10 out=0 time=0\n"
            "  IT hits=1 in=10 out=0 time=0\n"
            "  Sales hits=3 in=30 out=0 time=0\n");
  // ann and anne browse two minutes apart: summed, as the group does not
  // unite its members.
  EXPECT_EQ(DepartmentBrowsingTimes(*departments), "IT=1 Sales=3 dee=1 ");
  // With the union on, ann at minute 0 and anne at minute 2 form one span of 120000 ms, counted as
  // 120001 with both ends. The lone hit of bob adds 1, which gives 120002.
  departments_group.SetUnionOriginal(true);
  EXPECT_EQ(DepartmentBrowsingTimes(*Grouped(&level)), "IT=1 Sales=120002 dee=1 ");

  // The filter of a department holds its members' names and indexes, and
  // tests the names only.
  auto members = MakeRef<TAdvList>();
  // Sales has three members, so the filter below must hold three names and three indexes.
  departments->AddMembers(*members, *departments->Get("Sales"));
  TRef<TFilter> filter = departments->Filter(*members);
  auto* held = AdvCast<TDepartmentsFilter>(filter.get());
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->GetValueCount(), 3);
  EXPECT_EQ(held->Indexes().Count(), 3);
  auto hit = MakeRef<THit>();
  // Only the name is set on these hits, never an index. ANNE in capitals must still match the
  // member anne.
  for (const auto& [user, accepted] :
       std::vector<std::pair<const char*, bool>>{{"ANNE", true}, {"bob", true}, {"cy", false}}) {
    hit->SetSource(user);
    EXPECT_EQ(filter->Accepts(*hit), accepted) << user;
  }
  std::string text;
  // The hit still carries cy from the last pass of the loop. The filter rejects that user but
  // gives the text all the same.
  filter->GetHitText(*hit, text);
  EXPECT_EQ(text, "cy");
}

TEST_F(DepartmentsTest, FinishRegroupsWithTheGroupAsItIsNow) {
  TDepartmentLevel level;
  level.collections.push_back(Users({{"ann", 0}, {"bob", 0}}));
  auto departments = Grouped(&level);
  EXPECT_EQ(departments->GetCount(), 2);  // no group: every user alone
  AddAlias(Group("Departments"), "Sales", "*");
  // Finish alone must regroup, without another Prepare: the separate items of ann and bob give way
  // to one Sales item, as "*" matches both.
  departments->Finish();
  EXPECT_EQ(PrintSummary(*departments),
            "Departments hits=0\n"
            "  Sales hits=2 in=20 out=0 time=0\n");
}

TEST_F(DepartmentsTest, ALevelGroupsItsUsersWithTheGroupAsItIsWhenItCompletes) {
  // Made before the catalogue has the group: only the level's completion
  // binds it, and the departments it leaves are those of that grouping.
  auto level = MakeRef<TLevel>();
  level->Selects().SetCatalogue(catalogue_.get());
  level->AddSummaries(*MakeRef<TUsers>());
  level->AddSummaries(*MakeRef<TDepartments>());
  level->SetShowSummaries(true);
  AddAlias(Group("Departments"), "Sales", "ann*");
  level->SetStorage(storage_.get());
  level->SetFirstDay(DateDay(At(2024, 3, 1, 0, 0)));
  // The level covers a single day, the one on which all the hits below fall.
  level->SetLastDay(level->FirstDay());
  const std::vector<const char*> users = {"ann", "anne", "bob"};
  for (const char* user : users) storage_->Sources()->Intern(user);
  level->Prepare();
  auto hit = MakeRef<THit>();
  for (const char* user : users) {
    hit->Clear();
    hit->SetProtocol(kProtocolHTTP);
    hit->SetSource(user);
    // The names were interned before Prepare; interning again here serves to get the index of
    // each.
    hit->Block().SourceIndex = static_cast<uint32_t>(storage_->Sources()->Intern(user));
    hit->SetDateTime(At(2024, 3, 1, 9, 0));
    hit->SetBytesIn(10);
    level->AddHit(*hit);
  }
  level->Complete();
  EXPECT_EQ(PrintSummary(*level->GetSummariesByName("Departments")),
            "Departments hits=0\n"
            "  bob hits=1 in=10 out=0 time=0\n"
            "  Sales hits=2 in=20 out=0 time=0\n");
}

TEST_F(DepartmentsTest, WithoutALevelThereAreNoUsers) {
  // The pattern matches any user, so a count of zero can only mean that there were no users to
  // group.
  AddAlias(Group("Departments"), "Sales", "*");
  EXPECT_EQ(Grouped(nullptr)->GetCount(), 0);
  TDepartmentLevel level;  // a level without users
  EXPECT_EQ(Grouped(&level)->GetCount(), 0);
}

TEST_F(DepartmentsTest, AGroupSpeltInAnotherCaseKeepsTheName) {
  AddAlias(Group("departments"), "Sales", "*");
  TDepartmentLevel level;
  level.collections.push_back(Users({{"ann", 0}}));
  // Declared outside the macro so that the collection is still in scope for the checks after it.
  TRef<TDepartments> departments;
  ASSERT_NO_THROW(departments = Grouped(&level));
  EXPECT_EQ(departments->Name(), "Departments");
  EXPECT_EQ(departments->GetCount(), 1);
  // The collection refuses a different name, while a group spelt in other capitals must not
  // trigger that refusal.
  EXPECT_THROW(departments->SetName("Teams"), EAdvanced);
}

namespace {

// Every department: name, hits, bytes, browsing time and spans, sorted.
std::string DepartmentLines(TSummaries& collection) {
  std::vector<std::string> lines;
  collection.First();
  while (collection.More()) {
    const auto& time = static_cast<const TSpannedTime&>(*collection.Next());
    std::string line = std::string(time.Name()) + " hits=" + std::to_string(time.Hits()) +
                       " in=" + std::to_string(time.Incoming()) +
                       " time=" + std::to_string(time.GetBrowsingTime()) + " spans=";
    // Every span is written out, so two collections with equal totals but different spans still
    // compare as different.
    for (const THitTimes::TSpan& span : time.Times().Spans()) {
      line += std::to_string(span.Start) + "-" + std::to_string(span.Finish) + ",";
    }
    lines.push_back(line);
  }
  std::sort(lines.begin(), lines.end());
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

}  // namespace

// One departments collection regrouped again and again makes its groups in
// the memory of the groups before, and gives what a new collection gives.
TEST_F(DepartmentsTest, RegroupingReusesTheGroupsMemoryAndGivesWhatANewCollectionGives) {
  TGroupAliases& departments_group = Group("Departments");
  departments_group.SetUnionOriginal(true);
  for (int g = 0; g < 80; ++g) {
    // The x ends the number in the pattern: "u1x*" matches u1x0 but not u10x0, so no user falls
    // into two departments.
    AddAlias(departments_group, "D" + std::to_string(g), "u" + std::to_string(g) + "x*");
  }
  // Users u<g>x<j> of `groups` departments, three each, with six hits ten
  // minutes apart: six spans per department.
  const auto level_of = [&](int groups, std::vector<std::string>& names) {
    names.clear();
    for (int g = 0; g < groups; ++g) {
      for (int j = 0; j < 3; ++j) names.push_back("u" + std::to_string(g) + "x" + std::to_string(j));
    }
    // These entries point into the strings of names, so names must be complete before this loop
    // and stay unchanged until Users has returned.
    std::vector<std::pair<const char*, int>> hits;
    for (std::size_t n = 0; n < names.size(); ++n) {
      // The minute is at most 3 + 10 * 5 = 53, which stays within the hour that Users sets.
      for (int k = 0; k < 6; ++k) hits.emplace_back(names[n].c_str(), static_cast<int>(n % 4) + 10 * k);
    }
    return Users(hits);
  };
  auto departments = MakeRef<TDepartments>();
  TDepartmentLevel level;
  std::vector<std::string> names;
  level.collections.push_back(level_of(40, names));
  departments->SetLevelCollections(&level);
  departments->Prepare();
  departments->Complete();
  ASSERT_EQ(departments->GetCount(), 40);
  // The address is kept to show that later groupings use the same pool instead of replacing it.
  const TSummaryPool* pool = &departments->Items().ItemPool();

  // The order matters: the sizes grow, shrink to nothing and return to 40, so leftovers of a
  // larger or an empty grouping would show in the next comparison.
  struct TRegroupCase {
    const char* what;
    int groups;
  } cases[] = {{"the same", 40}, {"more", 80}, {"fewer", 5}, {"none", 0}, {"again", 40}};
  for (const TRegroupCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the level's users change. The departments collection keeps its level pointer and has to
    // find the new users by itself.
    level.collections = {level_of(c.groups, names)};
    departments->Prepare();
    departments->Complete();
    EXPECT_EQ(&departments->Items().ItemPool(), pool);
    ASSERT_EQ(departments->GetCount(), c.groups);
    const std::string fresh = DepartmentLines(*Grouped(&level));
    EXPECT_EQ(DepartmentLines(*departments), fresh);
    // D0's users browse minutes 0-2 of every ten: six spans of two minutes.
    if (c.groups > 0) {
      // Three users with six hits each make 18 hits and 180 bytes. Each span counts 120000 ms plus
      // 1, and six of them give 720006.
      EXPECT_NE(fresh.find("D0 hits=18 in=180 time=720006 spans="), std::string::npos);
    }
  }
}
