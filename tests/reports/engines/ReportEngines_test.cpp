// The report engine: lists counted per storage on workers of their own and
// merged; a stopped run merges nothing.

#include "reports/engines/ReportActions.h"
#include "reports/engines/SummaryActions.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/summaries/Protocols.h"
#include "model/summaries/Sites.h"
#include "model/summaries/SummaryLists.h"
#include "model/summaries/Users.h"
#include "tests/model/summaries/SummaryPrinter.h"
#include "tests/reports/engines/EngineTesting.h"

namespace {

// The tests share lists with a fixed layout: users at member 0, sites at 1, protocols at 2. The
// helpers and the index numbers in the tests rely on that order.
class ReportEngine : public engine_testing::EngineFixture {
 protected:
  // Each member is handed over by release(), so the list takes the only reference. A new list for
  // every run keeps one run's counts out of the next.
  static TRef<TSummaryList> NewList() {
    TRef<TSummaryList> list = MakeRef<TSummaryList>();
    list->Add(MakeRef<TUsers>().release());
    list->Add(MakeRef<TSites>().release());
    list->Add(MakeRef<TProtocols>().release());
    return list;
  }

  // Storages are added with a link of their own, while the list is passed as it is: the caller
  // keeps it and reads the results from it after the run.
  TRef<TReportEngine> NewEngine(const std::vector<TStorage*>& storages, TSummaryList& list) {
    TRef<TReportEngine> engine = MakeRef<TReportEngine>();
    engine->SetActionCount(1);
    engine->SetSleepInterval(1);
    for (TStorage* storage : storages) engine->Storages().Add(AdvLink(storage));
    engine->SetPeriodFilter(all_days_.get());
    engine->SetSummaryList(&list);
    return engine;
  }

  // The hits counted by the items of member `index`.
  static uint64_t ItemHits(TSummaryList& list, int32_t index) {
    // The cast is unchecked, so `index` must be the position of a collection. The walk below uses
    // the collection's own cursor and must not be nested in another walk of it.
    auto* collection = static_cast<TSummaries*>(list.Member(index));
    uint64_t counted = 0;
    collection->First();
    while (collection->More()) counted += collection->Next()->Hits();
    return counted;
  }

  // The browsing time of a user of the list's users.
  static int64_t BrowsingTime(TSummaryList& list, const std::string& user) {
    // A user the list has not met gives -1, which tells a missing user from one whose browsing
    // time is 0.
    auto* users = static_cast<TUsers*>(list.Member(0));
    TSummary* item = users->Get(user);
    return item ? static_cast<TUser*>(item)->GetBrowsingTime() : -1;
  }
};

// Hits 0..89 over two days: split into three storages, or all in one.
const std::vector<std::vector<engine_testing::TDaySpec>> kParts = {
    {{45000, 0, 20}, {45001, 20, 10}}, {{45000, 30, 15}, {45001, 45, 15}}, {{45001, 60, 30}}};

}  // namespace

TEST_F(ReportEngine, ThreeStoragesMergeToWhatOneStorageOfAllTheirHitsCounts) {
  std::vector<TRef<TStorage>> parts;
  for (std::size_t i = 0; i < kParts.size(); ++i) {
    parts.push_back(WriteStorage("Part" + std::to_string(i) + ".Storage", kParts[i]));
  }
  // The same 90 hits sorted by day: 45000 gets 0..19 and 30..44, 45001 gets 20..29 and 45..89. The
  // last range joins 45..59 of the second part with 60..89 of the third.
  TRef<TStorage> whole = WriteStorage(
      "Whole.Storage", {{45000, 0, 20}, {45000, 30, 15}, {45001, 20, 10}, {45001, 45, 45}});

  TRef<TSummaryList> merged = NewList();
  TRef<TReportEngine> engine = NewEngine({parts[0].get(), parts[1].get(), parts[2].get()}, *merged);
  engine->Run();
  // One action for each storage, although NewEngine asks for an action count of 1.
  EXPECT_EQ(engine->Actions()->Count(), 3);
  // The third part holds hits of 45001 alone, so the first day has to come from all the storages
  // together.
  EXPECT_EQ(engine->FirstDay(), 45000);
  EXPECT_EQ(engine->LastDay(), 45001);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(engine->GetReportAction(i)->SummaryList(), nullptr) << "actions reset after the run";
  }

  TRef<TSummaryList> single = NewList();
  NewEngine({whole.get()}, *single)->Run();
  // Added up over the protocols, each hit counts once: 30 + 30 + 30.
  EXPECT_EQ(ItemHits(*merged, 2), 90u);
  EXPECT_EQ(PrintSummaryList(*merged), PrintSummaryList(*single));

  // Browsing times are spans of one storage's hits: across storages they
  // are summed, not united.
  int64_t summed = 0;
  for (const TRef<TStorage>& part : parts) {
    TRef<TSummaryList> alone = NewList();
    NewEngine({part.get()}, *alone)->Run();
    // A part without user1 gives -1, which would lower the sum, so it counts as 0.
    summed += std::max<int64_t>(BrowsingTime(*alone, "user1"), 0);
  }
  EXPECT_EQ(BrowsingTime(*merged, "user1"), summed);
}

TEST_F(ReportEngine, AStoppedRunMergesNoOtherList) {
  TRef<TStorage> a = WriteStorage("A.Storage", {{45000, 0, 20}});
  TRef<TStorage> b = WriteStorage("B.Storage", {{45000, 20, 30}});
  TRef<TSummaryList> list = NewList();
  TRef<TReportEngine> engine = NewEngine({a.get(), b.get()}, *list);
  // Initialise, Stop and Finalise are called one by one, so that the stop surely comes before the
  // merge.
  engine->Initialise();
  engine->Stop();
  engine->Finalise();
  // How far action 0 got before the stop is open, so only the upper bound is fixed. Merging the
  // second storage's 30 hits could lift the count to 50.
  EXPECT_LE(ItemHits(*list, 2), 20u) << "at most the first storage's own hits, counted by action 0";
  EXPECT_EQ(engine->GetReportAction(1)->SummaryList(), nullptr);
}

TEST_F(ReportEngine, WithoutAListTheEngineIsNotReadyAndRefusesToOpen) {
  TRef<TStorage> a = WriteStorage("A.Storage", {{45000, 0, 2}});
  TRef<TSummaryList> list = NewList();
  TRef<TReportEngine> engine = NewEngine({a.get()}, *list);
  engine->SetSummaryList(nullptr);
  EXPECT_FALSE(engine->Ready());
  // FAIL returns from the test when Initialise does not throw, so the line after the handler is
  // reached only by way of the expected error.
  try {
    engine->Initialise();
    FAIL();
  } catch (const EAdvanced& e) {
    EXPECT_NE(std::string(e.what()).find("Report engine not configured."), std::string::npos);
  }
  // The storage was given back: it can be used again.
  auto use = a->Use();
}

// The summary engine counts into its target, a collection here, the same
// way: action 0 into the target itself, the others into clones merged at
// the end.
TEST_F(ReportEngine, TheSummaryEngineMergesCopiesOfItsTarget) {
  std::vector<TRef<TStorage>> parts;
  for (std::size_t i = 0; i < kParts.size(); ++i) {
    parts.push_back(WriteStorage("Part" + std::to_string(i) + ".Storage", kParts[i]));
  }
  auto count = [&](const std::vector<TStorage*>& storages) {
    TRef<TSites> sites = MakeRef<TSites>();
    TRef<TSummaryEngine> engine = MakeRef<TSummaryEngine>();
    engine->SetActionCount(1);
    engine->SetSleepInterval(1);
    for (TStorage* storage : storages) engine->Storages().Add(AdvLink(storage));
    engine->SetPeriodFilter(all_days_.get());
    engine->SetTarget(sites.get());
    // An EXPECT, because the ASSERT macros return no value and cannot stand in a lambda that
    // returns a string.
    EXPECT_TRUE(engine->Ready());
    engine->Run();
    EXPECT_EQ(engine->GetSummaryAction(0)->Target(), nullptr);
    return PrintSummary(*sites);
  };
  const std::string merged = count({parts[0].get(), parts[1].get(), parts[2].get()});
  TRef<TStorage> whole = WriteStorage(
      "Whole.Storage", {{45000, 0, 20}, {45000, 30, 15}, {45001, 20, 10}, {45001, 45, 45}});
  EXPECT_EQ(merged, count({whole.get()}));
  // A fixed number beside the comparison: two runs that both counted nothing would be equal too.
  EXPECT_NE(merged.find("host0.example hits=18"), std::string::npos) << merged;
}
