/*
 * Counts hits by a numeric index and turns the indexes into names from a dictionary when counting
 * is complete. The settings come first, then Prepare, the hits and Complete. Prepare picks a dense
 * table when the dictionary is known and no filter is set, and a sparse store otherwise. Until
 * Complete, items are known by index, so collections with different dictionaries cannot merge;
 * afterwards they merge by name. A separate check sums and compares the browsing times of time
 * items.
 */
#include "model/summaries/FiniteSummaries.h"

#include <gtest/gtest.h>

#include "model/summaries/Times.h"
#include "tests/model/summaries/SummaryPrinter.h"
#include "tests/model/summaries/SummaryTesting.h"

namespace {

// Each hit brings 100 in, 10 out and 1 of time, so a printed row shows how many hits reached it:
// in=200 means two.
std::vector<TTestHit> AgentHits(std::initializer_list<uint32_t> indexes) {
  std::vector<TTestHit> hits;
  for (uint32_t index : indexes) hits.push_back({"u", "s", index, 100, 10, 1, 1});
  return hits;
}

// Prepared, fed and completed over `dictionary`.
TRef<TTestAgents> Counted(const std::vector<std::string>* dictionary, bool filtered,
                          std::initializer_list<uint32_t> indexes, bool keep_unnamed = true) {
  auto agents = MakeRef<TTestAgents>();
  agents->SetDictionary(dictionary);
  agents->SetFiltered(filtered);
  agents->SetKeepUnnamed(keep_unnamed);
  // Prepare has to follow the setters, since the dictionary and the filtered flag decide between
  // dense and sparse. Complete has to follow the hits, since it gives the items their names.
  agents->Prepare();
  FeedHits(*agents, AgentHits(indexes));
  agents->Complete();
  return agents;
}

}  // namespace

TEST(FiniteSummaries, NamesCountedIndexesOnceComplete) {
  const std::vector<std::string> three = {"curl", "wget", "lynx"};
  // Indexes 0 and 1 share a text, so their items must become one when they are named.
  const std::vector<std::string> twice = {"curl", "curl", "wget"};
  const std::vector<std::string> blank = {"", "curl", "wget"};
  struct Case {
    const char* name;
    const std::vector<std::string>* dictionary;
    bool filtered;
    bool keep_unnamed;
    std::string printed;
  } cases[] = {
      {"dense", &three, false, true,
       "TestAgents hits=0\n"
       "  curl hits=1 in=100 out=10 time=1\n"
       "  lynx hits=2 in=200 out=20 time=2\n"},
      {"sparse when filtered", &three, true, true,
       "TestAgents hits=0\n"
       "  curl hits=1 in=100 out=10 time=1\n"
       "  lynx hits=2 in=200 out=20 time=2\n"},
      {"sparse when the size is unknown", nullptr, false, true,
       "TestAgents hits=0\n"
       "  #0 hits=1 in=100 out=10 time=1\n"
       "  #2 hits=2 in=200 out=20 time=2\n"},
      {"equal texts fold into one item", &twice, false, true,
       "TestAgents hits=0\n"
       "  curl hits=1 in=100 out=10 time=1\n"
       "  wget hits=2 in=200 out=20 time=2\n"},
      {"an unnamed entry kept", &blank, false, true,
       "TestAgents hits=0\n"
       "   hits=1 in=100 out=10 time=1\n"
       "  wget hits=2 in=200 out=20 time=2\n"},
      {"an unnamed entry dropped", &blank, false, false,
       "TestAgents hits=0\n"
       "  wget hits=2 in=200 out=20 time=2\n"},
      {"an unnamed entry kept when sparse", &blank, true, false,
       "TestAgents hits=0\n"
       "   hits=1 in=100 out=10 time=1\n"
       "  wget hits=2 in=200 out=20 time=2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Index 0 gets one hit, index 1 none and index 2 two, so the entry at index 1 must not be
    // printed. Without a dictionary the names are the index after a '#'. The unnamed entry is
    // dropped only from the dense table: the sparse case keeps it although keep_unnamed is false.
    TRef<TTestAgents> agents = Counted(c.dictionary, c.filtered, {0, 2, 2}, c.keep_unnamed);
    EXPECT_EQ(PrintSummary(*agents), c.printed);
    // This holds for the dense cases too: Complete gives up the table indexed by number.
    EXPECT_FALSE(agents->IsDense());
  }
  // Equal texts: the items of indexes 0 and 1 end as one.
  EXPECT_EQ(PrintSummary(*Counted(&twice, false, {0, 1, 2})),
            "TestAgents hits=0\n"
            "  curl hits=2 in=200 out=20 time=2\n"
            "  wget hits=1 in=100 out=10 time=1\n");
}

TEST(FiniteSummaries, DamagedIndexesNeverReachTheTable) {
  const std::vector<std::string> three = {"a", "b", "c"};
  for (bool filtered : {false, true}) {
    // 3 is the first index past a dictionary of three; the other two turn negative in the cast
    // below, so a check against the upper end alone would let them through.
    for (uint32_t index : {3u, 0x80000000u, 0xFFFFFFFFu}) {
      SCOPED_TRACE(std::to_string(index) + (filtered ? " sparse" : " dense"));
      auto agents = MakeRef<TTestAgents>();
      agents->SetDictionary(&three);
      agents->SetFiltered(filtered);
      agents->Prepare();
      EXPECT_EQ(agents->IsDense(), !filtered);
      try {
        agents->GetByIndex(static_cast<int32_t>(index));
        // ADD_FAILURE records the failure without throwing, so the handler below sees only what
        // GetByIndex threw.
        ADD_FAILURE() << "index accepted";
      } catch (const EAdvanced& e) {
        EXPECT_EQ(e.Message(), "(TTestAgents.RetreiveSummary): Possibly corrupt normalisation");
      }
      // A refused index must leave no item behind, which shows once the collection is completed.
      agents->Complete();
      EXPECT_EQ(agents->GetCount(), 0);
    }
  }
}

TEST(FiniteSummaries, UsefulOnlyWithEntriesWorthNaming) {
  const std::vector<std::string> none;
  const std::vector<std::string> one_blank = {""};
  const std::vector<std::string> one = {"curl"};
  struct Case {
    const std::vector<std::string>* dictionary;
    bool keep_unnamed;
    bool useful;
  } cases[] = {{&none, true, false},     {&one_blank, false, false}, {&one_blank, true, true},
               {&one, false, true},      {nullptr, false, true}};
  for (const Case& c : cases) {
    auto agents = MakeRef<TTestAgents>();
    agents->SetDictionary(c.dictionary);
    agents->SetKeepUnnamed(c.keep_unnamed);
    // Usefulness is answered from the settings alone, with no Prepare and no hits. A single blank
    // entry is useful only if unnamed items are kept, and an unknown dictionary counts as useful
    // because its entries can't be ruled out.
    EXPECT_EQ(agents->IsUseful(), c.useful);
  }
}

TEST(FiniteSummaries, CopiesOfStoragesNumberingTextsDifferentlyMergeByName) {
  const std::vector<std::string> first = {"curl", "wget", "lynx"};
  const std::vector<std::string> second = {"lynx", "opera", "curl"};
  auto root = MakeRef<TTestAgents>();
  root->SetDictionary(&first);
  TRef<TTestAgents> copy(AdvClone(root.get()));
  // The clone gets its own numbering: index 0 is "curl" in the root and "lynx" in the copy.
  copy->SetDictionary(&second);
  for (TTestAgents* agents : {root.get(), copy.get()}) agents->Prepare();
  FeedHits(*root, AgentHits({0, 2, 2}));
  FeedHits(*copy, AgentHits({0, 1, 2}));
  EXPECT_THROW(root->Merge(*copy), EAdvanced);  // indexes mean different names
  root->Complete();
  copy->Complete();
  // By name, curl is 1 + 1, lynx is 2 + 1 and opera comes only from the copy. The exact sums also
  // show that the refused merge above added nothing.
  root->Merge(*copy);
  EXPECT_EQ(PrintSummary(*root),
            "TestAgents hits=0\n"
            "  curl hits=2 in=200 out=20 time=2\n"
            "  lynx hits=3 in=300 out=30 time=3\n"
            "  opera hits=1 in=100 out=10 time=1\n");
}

namespace {
// A second of browsing per hit.
class TFixedTime : public TTime {
  ADV_CLASS(TFixedTime, TTime)
  int64_t GetBrowsingTime() const override { return static_cast<int64_t>(Hits()) * 1000; }
};
}  // namespace

TEST(FiniteSummaries, TimesSumTheirItemsBrowsingTime) {
  auto times = MakeRef<TTimes>();
  // TTime is the class the collection declares for its items, yet items of a derived class can be
  // added, and the sum uses their override.
  EXPECT_EQ(&times->Class().ItemClass(), &TTime::ClassInfo());
  for (const char* name : {"b", "a"}) {
    TRef<TSummary> item = TSummary::Create(TFixedTime::ClassInfo(), name);
    // Item a gives 2000 and b gives 3000, which makes the total of 5000.
    item->SetHits(name[0] == 'a' ? 2 : 3);
    times->Add(item);
  }
  EXPECT_EQ(times->TotalBrowsingTime(), 5000);
  EXPECT_LT(CompareTotalBrowsingTime(*times->Get("a"), *times->Get("b")), 0);
  times->Get("a")->SetHits(3);
  // Both items now stand at 3000, and a still comes before b: equal times do not make different
  // items compare equal, so a sort has a fixed order.
  EXPECT_LT(CompareTotalBrowsingTime(*times->Get("a"), *times->Get("b")), 0);
  EXPECT_EQ(CompareTotalBrowsingTime(*times->Get("b"), *times->Get("b")), 0);
}
