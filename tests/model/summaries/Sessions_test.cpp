#include "model/summaries/Sessions.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "foundation/FoundationClasses.h"
#include "foundation/persistence/AdvFactories.h"
#include "foundation/support/AdvDates.h"
#include "model/ModelClasses.h"
#include "model/hits/Hits.h"

namespace {

// A day well after 1899, so that times before a session's start stay
// positive.
constexpr int64_t kSessionsDayBase = int64_t{45000} * 86400000;

TRef<THit> HitAt(int64_t milliseconds, uint32_t bytes_in = 0) {
  auto hit = MakeRef<THit>();
  hit->Clear();
  hit->SetProtocol(kProtocolHTTP);
  hit->SetDateTime(static_cast<double>(kSessionsDayBase + milliseconds) / 86400000.0);
  hit->SetBytesIn(bytes_in);
  return hit;
}

void Feed(TSessions& sessions, std::initializer_list<int64_t> times) {
  for (int64_t time : times) sessions.AddHit(*HitAt(time));
}

// "start..end hits" per session, relative to kSessionsDayBase, in list order.
std::string Print(TSessions& sessions) {
  std::string text;
  sessions.First();
  while (sessions.More()) {
    auto* session = static_cast<TSession*>(sessions.Next());
    text += std::to_string(session->Start() - kSessionsDayBase) + ".." +
            std::to_string(session->End() - kSessionsDayBase) + " " + std::to_string(session->Hits()) + "\n";
  }
  return text;
}

}  // namespace

TEST(Sessions, CutsHitsByTheGap) {
  struct {
    const char* name;
    std::initializer_list<int64_t> times;
    const char* sessions;
  } cases[] = {
      {"within the time-out", {0, 200000, 500000}, "0..500000 3\n"},
      {"one past the time-out", {0, 300001}, "0..0 1\n300001..300001 1\n"},
      {"the gap is the time-out + 1", {0, 300000}, "0..300000 2\n"},
      {"joins before the start", {300001, 0}, "0..300001 2\n"},
      {"a bridge merges forwards", {0, 600000, 300000}, "0..600000 3\n"},
      {"out of order", {900000, 0, 650000}, "0..0 1\n650000..900000 2\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto sessions = MakeRef<TSessions>();
    EXPECT_EQ(sessions->List().Gap(), 300001);
    Feed(*sessions, c.times);
    EXPECT_EQ(Print(*sessions), c.sessions);
  }
}

TEST(Sessions, NamesDurationsAndTheBridgedName) {
  auto sessions = MakeRef<TSessions>();
  Feed(*sessions, {100000, 700000});
  // The bridge moves nothing back; the merged session keeps the earlier name.
  const std::string earlier = DateTimeFormatShort(static_cast<double>(kSessionsDayBase + 100000) / 86400000.0);
  TSummary* bridged = sessions->AddHit(*HitAt(400000));
  EXPECT_EQ(bridged->Name(), earlier);
  ASSERT_EQ(sessions->GetCount(), 1);
  // A hit before the start renames it.
  sessions->AddHit(*HitAt(50000));
  EXPECT_EQ(bridged->Name(), DateTimeFormatShort(static_cast<double>(kSessionsDayBase + 50000) / 86400000.0));
  sessions->Prepare();
  sessions->Complete();
  auto* session = static_cast<TSession*>(bridged);
  EXPECT_EQ(session->Duration(), 650001);
  EXPECT_EQ(session->GetBrowsingTime(), 650001);
  EXPECT_EQ(sessions->List().GetBrowsingTime(), 650001);
  EXPECT_EQ(sessions->Get(bridged->Name()), bridged);
  EXPECT_EQ(sessions->Force(bridged->Name()), bridged);
  EXPECT_THROW(sessions->Force("not a date"), EAdvanced);
}

// Merging copies of several workers: each of the other's sessions joins the
// session near it, and an inserted session swallows the ones it reaches
// (the list never keeps two sessions within the gap). Browsing times of
// completed copies are summed.
TEST(Sessions, MergeJoinsInsertsAndSwallows) {
  auto ours = MakeRef<TSessions>();
  Feed(*ours, {0, 700000});
  auto theirs = MakeRef<TSessions>();
  Feed(*theirs, {350000, 450000, 2000000});
  for (TSessions* sessions : {ours.get(), theirs.get()}) {
    sessions->Prepare();
    sessions->Complete();
  }
  ours->Merge(*theirs);
  EXPECT_EQ(Print(*ours), "0..0 1\n350000..700000 3\n2000000..2000000 1\n");
  ours->First();
  ours->Next();
  auto* merged = static_cast<TSession*>(ours->Next());
  EXPECT_EQ(merged->Duration(), 100001 + 1);  // summed, not recomputed
  EXPECT_EQ(merged->Name(),
            DateTimeFormatShort(static_cast<double>(kSessionsDayBase + 350000) / 86400000.0));
  // The other collection is left as it was.
  EXPECT_EQ(Print(*theirs), "350000..450000 2\n2000000..2000000 1\n");
}

TEST(Sessions, DeleteDuringIterationAndReset) {
  auto sessions = MakeRef<TSessions>();
  Feed(*sessions, {0, 1000000, 2000000});
  sessions->First();
  while (sessions->More()) {
    TSummary* session = sessions->Next();
    if (static_cast<TSession*>(session)->Start() - kSessionsDayBase == 1000000) sessions->Delete(*session);
  }
  EXPECT_EQ(Print(*sessions), "0..0 1\n2000000..2000000 1\n");
  auto stranger = MakeRef<TSession>();
  sessions->Delete(*stranger);  // not in the list: nothing happens
  EXPECT_EQ(sessions->GetCount(), 2);
  sessions->Reset();
  EXPECT_EQ(sessions->GetCount(), 0);
}

TEST(Sessions, FiltersKeepTheSpans) {
  auto sessions = MakeRef<TSessions>();
  Feed(*sessions, {0, 1000, 1000000, 1000500});
  sessions->First();
  TSummary* first = sessions->Next();
  TRef<TFilter> one = sessions->Filter(*first);
  EXPECT_STREQ(one->ClassName(), "TSessionFilter");
  auto list = MakeRef<TAdvList>();
  while (sessions->More()) list->Add(sessions->Next()->Link());
  TRef<TFilter> rest = sessions->Filter(*list);
  EXPECT_STREQ(rest->ClassName(), "TSessionsFilter");
  struct {
    int64_t time;
    bool in_first;
    bool in_rest;
  } cases[] = {{0, true, false},         {1000, true, false},       {1001, false, false},
               {-1, false, false},       {1000000, false, true},    {1000500, false, true},
               {1000501, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.time);
    EXPECT_EQ(one->Accepts(*HitAt(c.time)), c.in_first);
    EXPECT_EQ(rest->Accepts(*HitAt(c.time)), c.in_rest);
  }
}

TEST(Sessions, ViewOrdersNamesByStart) {
  auto sessions = MakeRef<TSessions>();
  Feed(*sessions, {0, 1000000});
  sessions->First();
  TSummary* early = sessions->Next();
  TSummary* late = sessions->Next();
  auto view = MakeRef<TSessionView>();
  EXPECT_LT(view->CompareKey(*early, *late), 0);
  EXPECT_GT(view->CompareKey(*late, *early), 0);
}

// The collection, its view and both filters are made by name, so analyses
// and selections that name them read back; the collection answers as its
// row of the dimension table.
TEST(Sessions, ClassesAreInTheFactoryAsTheirRow) {
  auto factory = MakeRef<TAdvFactory>();
  RegisterFoundationClasses(*factory);
  RegisterModelClasses(*factory);
  const TDimensionRow& row = DimensionRow("TSessions");
  for (std::string_view name : {row.collection, row.item, row.view, row.filter, row.list_filter}) {
    SCOPED_TRACE(name);
    TRef<TAdvObject> made = factory->Make(name);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(std::string_view(made->ClassName()), name);
  }
  auto sessions = MakeRef<TSessions>();
  EXPECT_EQ(sessions->Name(), "Sessions");
  EXPECT_EQ(sessions->Description(), "User browsing sessions");
  EXPECT_EQ(TSessions::ProtocolMask(), 2045u);
  EXPECT_FALSE(TSessions::ShownByDefault());
  EXPECT_EQ(&sessions->Class().ItemClass(), &TSession::ClassInfo());
}
