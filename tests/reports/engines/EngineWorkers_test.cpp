// A generated week of web hits counted both ways: in one storage on one
// worker, and split by day over several storages on as many workers whose
// copies are merged (pairwise, in rounds: see CopyMerges.h). Every
// collection of the web browsing dimensions must hold the same items with
// the same totals, through the report engine (a list of collections) and
// through the summary engine (a level), whatever the number of workers.

#include <cctype>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/selection/Catalogues.h"
#include "model/summaries/Levels.h"
#include "model/summaries/SummaryLists.h"
#include "reports/engines/ReportActions.h"
#include "reports/engines/SummaryActions.h"
#include "tests/model/summaries/SummaryPrinter.h"
#include "tests/reports/engines/EngineTesting.h"
#include "tests/reports/engines/WebBrowsingCollections.h"

namespace {

constexpr int32_t kFirstWeekDay = 45000;
constexpr int kWeekDays = 7;
constexpr int kHitsPerWeekDay = 1500;
constexpr int kWorkers = 4;

using engine_testing::WebBrowsingCollections;

// A seeded week of a proxy's log: skewed users, sites, agents and
// referrers; a quarter of the requests for a resource seen only once; some
// queries with search words; secure web and file transfer among the web;
// a few site names in capitals.
// Hits of one day keep within it, so splitting by day splits no session.
class TGeneratedWeek {
 public:
  explicit TGeneratedWeek(uint32_t seed = 20240315) : random_(seed) {}

  void Fill(THit& hit, int day, int n) {
    hit.Clear();
    const int kind = Draw(20);
    hit.SetProtocol(kind == 0 ? kProtocolFTP : (kind < 4 ? kProtocolHTTPS : kProtocolHTTP));
    hit.SetDateTime(kFirstWeekDay + day + (8 * 3600 + n * 17 + Draw(600)) / 86400.0);
    const int user = Skewed(60);
    hit.SetSource("user" + std::to_string(user));
    hit.SetSourceAddress(0x0A000000u + static_cast<uint32_t>(user));
    const int site = Skewed(25);
    // Now and then a site written in capitals: another stored text, the
    // same item.
    const std::string host = (Draw(30) ? "www.site" : "WWW.SITE") + std::to_string(site);
    hit.SetDestination(host + (site % 3 ? ".example" : ".test"));
    hit.SetDestinationAddress(0xC0A80000u + static_cast<uint32_t>(site));
    static const char* kExtensions[] = {".html", ".gif", ".jpg", ".js", ".css", "/"};
    if (Draw(4) == 0) {
      hit.SetResource("/new/" + std::to_string(day) + "-" + std::to_string(n) + ".html");
    } else {
      const int resource = Skewed(400);
      hit.SetResource("/section" + std::to_string(resource % 9) + "/item" +
                      std::to_string(resource) + kExtensions[resource % 6]);
    }
    if (Draw(10) < 3) {
      const int query = Skewed(50);
      hit.SetQuery(query % 4 ? "id=" + std::to_string(query) : "q=word+" + std::to_string(query));
    }
    hit.SetAgent("Browser/" + std::to_string(Skewed(12)));
    if (Draw(10) < 6) hit.SetReferer("http://www.site" + std::to_string(Skewed(25)) + ".example/");
    const int method = Draw(10);
    hit.SetMethod(method < 8 ? "GET" : (method < 9 ? "POST" : "HEAD"));
    const int status = Draw(20);
    hit.SetStatusCode(static_cast<int16_t>(status < 15 ? 200 : (status < 17 ? 304 : 404)));
    hit.SetStatus(status < 15 ? kStatusSuccessful
                              : (status < 17 ? kStatusCached
                                             : (status < 19 ? kStatusFailed : kStatusBlocked)));
    hit.SetBytesIn(static_cast<uint32_t>(300 + Draw(5000)));
    hit.SetBytesOut(static_cast<uint32_t>(Draw(100000)));
    hit.SetDuration(static_cast<uint32_t>(Draw(3000)));
    hit.SetSourcePort(static_cast<uint16_t>(32768 + Draw(100)));
    hit.SetDestinationPort(80);
  }

 private:
  int Draw(int n) { return static_cast<int>(random_() % static_cast<uint32_t>(n)); }
  // 0..n-1, small ranks far more often.
  int Skewed(int n) { return Draw(1 + Draw(n)); }

  std::mt19937 random_;
};

class EngineWorkers : public engine_testing::EngineFixture {
 protected:
  // The week whole in "Week.Storage", and day by day in storage
  // day % kWorkers of the parts (the same seeded hits each time).
  EngineWorkers() {
    whole_ = Write("Week.Storage", [](int) { return true; });
    for (int part = 0; part < kWorkers; ++part) {
      parts_.push_back(Write("Part" + std::to_string(part) + ".Storage",
                             [part](int day) { return day % kWorkers == part; }));
    }
  }

  template <class TakesDay>
  TRef<TStorage> Write(const std::string& name, TakesDay&& takes_day) {
    return WriteStorageWith(name, [&](TStorage&, THitStore& store, THit& hit) {
      TGeneratedWeek week;
      for (int day = 0; day < kWeekDays; ++day) {
        for (int n = 0; n < kHitsPerWeekDay; ++n) {
          week.Fill(hit, day, n);
          if (!takes_day(day)) continue;
          store.SelectDay(kFirstWeekDay + day);
          store.WriteHit(hit);
        }
      }
    });
  }

  std::vector<TStorage*> Parts() const {
    std::vector<TStorage*> parts;
    for (const TRef<TStorage>& part : parts_) parts.push_back(part.get());
    return parts;
  }

  // The week day by day in storage day % workers of `workers` new storages
  // (with eight, the last holds no day); kept by the fixture.
  std::vector<TStorage*> SplitWeek(int workers) {
    std::vector<TStorage*> split;
    for (int part = 0; part < workers; ++part) {
      const std::string name =
          "Split" + std::to_string(workers) + "-" + std::to_string(part) + ".Storage";
      kept_.push_back(Write(name, [part, workers](int day) { return day % workers == part; }));
      split.push_back(kept_.back().get());
    }
    return split;
  }

  // The list counted over `storages` by the report engine.
  TRef<TSummaryList> CountList(const std::vector<TStorage*>& storages) {
    TRef<TSummaryList> list = WebBrowsingCollections();
    TRef<TReportEngine> engine = MakeRef<TReportEngine>();
    engine->SetActionCount(1);
    engine->SetSleepInterval(1);
    for (TStorage* storage : storages) engine->Storages().Add(AdvLink(storage));
    engine->SetPeriodFilter(all_days_.get());
    engine->SetSummaryList(list.get());
    engine->Run();
    EXPECT_EQ(engine->Actions()->Count(), static_cast<int32_t>(storages.size()));
    return list;
  }

  // A level of the same collections counted over `storages` by the summary
  // engine.
  TRef<TLevel> CountLevel(const std::vector<TStorage*>& storages) {
    TRef<TSummaryList> list = WebBrowsingCollections();
    TRef<TLevel> level = MakeRef<TLevel>();
    level->SetName("Organization");
    level->Selects().SetCatalogue(catalogue_.get());
    for (int32_t i = 0; i < list->Count(); ++i) {
      level->AddSummaries(static_cast<TSummaries&>(*list->Member(i)));
    }
    level->SetShowSummaries(true);
    TRef<TSummaryEngine> engine = MakeRef<TSummaryEngine>();
    engine->SetActionCount(1);
    engine->SetSleepInterval(1);
    for (TStorage* storage : storages) engine->Storages().Add(AdvLink(storage));
    engine->SetPeriodFilter(all_days_.get());
    engine->SetTarget(level.get());
    engine->Run();
    return level;
  }

  TRef<TStorage> whole_;
  std::vector<TRef<TStorage>> parts_;
  std::vector<TRef<TStorage>> kept_;
  TRef<TCatalogue> catalogue_ = MakeRef<TCatalogue>();
};

constexpr uint64_t kWeekHits = uint64_t{kWeekDays} * kHitsPerWeekDay;

// The printed collection in lower case: an item is spelled as the first hit
// that named it, and which hit comes first differs between one worker and
// the merge of four.
std::string PrintedIgnoringCase(const TSummaries& collection) {
  std::string printed = PrintSummary(collection);
  for (char& c : printed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return printed;
}

// Every collection of `merged` holds the items of the same collection of
// `alone`, with the same counts and totals, and its own hits.
void ExpectSameCollections(const std::vector<TSummaries*>& alone,
                           const std::vector<TSummaries*>& merged) {
  ASSERT_EQ(merged.size(), alone.size());
  for (std::size_t i = 0; i < alone.size(); ++i) {
    SCOPED_TRACE(alone[i]->GetName());
    EXPECT_EQ(merged[i]->GetName(), alone[i]->GetName());
    EXPECT_EQ(merged[i]->Hits(), alone[i]->Hits());
    EXPECT_EQ(merged[i]->GetCount(), alone[i]->GetCount());
    EXPECT_EQ(PrintedIgnoringCase(*merged[i]), PrintedIgnoringCase(*alone[i]));
  }
}

std::vector<TSummaries*> CollectionsOfList(const TSummaryList& list) {
  std::vector<TSummaries*> collections;
  for (int32_t i = 0; i < list.Count(); ++i) {
    collections.push_back(static_cast<TSummaries*>(list.Member(i)));
  }
  return collections;
}

std::vector<TSummaries*> CollectionsOfLevel(const TLevel& level) {
  std::vector<TSummaries*> collections;
  for (int32_t i = 0; i < level.GetSummaryCount(); ++i) collections.push_back(level.GetSummary(i));
  return collections;
}

// The worker counts the pairwise merge meets: alone, one pair, an odd copy
// left over for a later round (three, five), and a full tree of eight whose
// last storage holds no day.
constexpr int kMergedWorkerCounts[] = {1, 2, 3, 5, 8};

}  // namespace

TEST_F(EngineWorkers, TheReportEngineCountsAWeekOnAnyNumberOfWorkersAsOnOne) {
  TRef<TSummaryList> one = CountList({whole_.get()});
  for (int workers : kMergedWorkerCounts) {
    SCOPED_TRACE("workers " + std::to_string(workers));
    TRef<TSummaryList> merged = CountList(SplitWeek(workers));
    ExpectSameCollections(CollectionsOfList(*one), CollectionsOfList(*merged));
  }
}

TEST_F(EngineWorkers, TheSummaryEngineCountsAWeekOnAnyNumberOfWorkersAsOnOne) {
  TRef<TLevel> one = CountLevel({whole_.get()});
  ASSERT_EQ(one->Hits(), kWeekHits);
  for (int workers : kMergedWorkerCounts) {
    SCOPED_TRACE("workers " + std::to_string(workers));
    TRef<TLevel> merged = CountLevel(SplitWeek(workers));
    EXPECT_EQ(merged->Hits(), kWeekHits);
    EXPECT_EQ(merged->HitSummary().Hits(), one->HitSummary().Hits());
    EXPECT_EQ(merged->HitSummary().HitList().Count(), one->HitSummary().HitList().Count());
    ExpectSameCollections(CollectionsOfLevel(*one), CollectionsOfLevel(*merged));
  }
}

TEST_F(EngineWorkers, TheReportEngineCountsAWeekOnFourWorkersAsOnOne) {
  TRef<TSummaryList> one = CountList({whole_.get()});
  TRef<TSummaryList> four = CountList(Parts());
  ASSERT_EQ(one->Count(), four->Count());
  uint64_t protocol_hits = 0;
  for (int32_t i = 0; i < one->Count(); ++i) {
    auto& alone = static_cast<TSummaries&>(*one->Member(i));
    auto& merged = static_cast<TSummaries&>(*four->Member(i));
    SCOPED_TRACE(alone.GetName());
    EXPECT_EQ(merged.GetCount(), alone.GetCount());
    EXPECT_EQ(PrintedIgnoringCase(merged), PrintedIgnoringCase(alone));
    if (alone.GetName() == "Protocols") {
      for (alone.First(); alone.More();) protocol_hits += alone.Next()->Hits();
    }
  }
  EXPECT_EQ(protocol_hits, kWeekHits);
}

// A storage listed again is read once: its lists complete one after the
// other after the run, while the workers of the other storages complete
// theirs as soon as they have read them.
TEST_F(EngineWorkers, TheReportEngineCountsAStorageListedTwiceOnce) {
  TRef<TSummaryList> one = CountList({whole_.get()});
  std::vector<TStorage*> storages = Parts();
  storages.insert(storages.begin() + 2, storages[0]);
  TRef<TSummaryList> merged = CountList(storages);
  ASSERT_EQ(one->Count(), merged->Count());
  for (int32_t i = 0; i < one->Count(); ++i) {
    auto& alone = static_cast<TSummaries&>(*one->Member(i));
    auto& workers = static_cast<TSummaries&>(*merged->Member(i));
    SCOPED_TRACE(alone.GetName());
    EXPECT_EQ(PrintedIgnoringCase(workers), PrintedIgnoringCase(alone));
  }
}

TEST_F(EngineWorkers, TheSummaryEngineCountsAWeekOnFourWorkersAsOnOne) {
  TRef<TLevel> one = CountLevel({whole_.get()});
  TRef<TLevel> four = CountLevel(Parts());
  EXPECT_EQ(one->Hits(), kWeekHits);
  EXPECT_EQ(four->Hits(), kWeekHits);
  ASSERT_EQ(one->GetSummaryCount(), four->GetSummaryCount());
  int32_t counted = 0;
  for (int32_t i = 0; i < one->GetSummaryCount(); ++i) {
    TSummaries& alone = *one->GetSummary(i);
    TSummaries& merged = *four->GetSummary(i);
    SCOPED_TRACE(alone.GetName());
    EXPECT_EQ(merged.GetName(), alone.GetName());
    EXPECT_EQ(merged.GetCount(), alone.GetCount());
    EXPECT_EQ(PrintedIgnoringCase(merged), PrintedIgnoringCase(alone));
    counted += alone.GetCount() > 0;
  }
  // Not a comparison of empty collections: nearly every dimension counts.
  EXPECT_GE(counted, 20);
}
