#include "model/summaries/HitTimes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "model/hits/Hits.h"

namespace {

std::string Spans(const THitTimes& times) {
  std::string text;
  for (const THitTimes::TSpan& span : times.Spans()) {
    text += "[" + std::to_string(span.Start) + "," + std::to_string(span.Finish) + "]";
  }
  return text;
}

// The spans the rule gives, worked out the plain way: sort, then join each
// time to the span before it when within the gap.
THitTimes Reference(std::vector<int64_t> times, int64_t gap) {
  std::sort(times.begin(), times.end());
  THitTimes spans(gap);
  std::vector<THitTimes::TSpan> joined;
  for (int64_t t : times) {
    if (!joined.empty() && t - joined.back().Finish <= gap) {
      joined.back().Finish = t;
    } else {
      joined.push_back({t, t});
    }
  }
  for (const auto& span : joined) spans.AddRange(span.Start, span.Finish);
  return spans;
}

// An item with hits at the given milliseconds.
TRef<TSpannedTime> Spanned(std::initializer_list<int64_t> times, int64_t gap = kDefaultSessionGap) {
  auto item = MakeRef<TSpannedTime>();
  item->SetGap(gap);
  auto hit = MakeRef<THit>();
  for (int64_t t : times) {
    hit->Clear();
    hit->SetDateTime(static_cast<double>(t) / 86400000.0);
    hit->SetBytesIn(10);
    item->AddHit(*hit);
  }
  return item;
}

}  // namespace

TEST(HitTimes, JoinsTimesWithinTheGap) {
  struct Case {
    const char* name;
    std::vector<int64_t> times;
    std::string spans;
    int64_t browsing;
  } cases[] = {
      {"one hit", {1000}, "[1000,1000]", 1},
      {"exactly the gap apart", {0, 300000}, "[0,300000]", 300001},
      {"one past the gap", {0, 300001}, "[0,0][300001,300001]", 2},
      {"out of order, inside a span", {0, 200000, 100000}, "[0,200000]", 200001},
      {"before the first span, within the gap", {400000, 100000}, "[100000,400000]", 300001},
      {"a time bridging two spans", {0, 600000, 300000}, "[0,600000]", 600001},
      {"a time between spans, joining neither", {0, 1000000, 500000},
       "[0,0][500000,500000][1000000,1000000]", 3},
      {"a time within the gap of both neighbours", {0, 500000, 250000}, "[0,500000]", 500001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    THitTimes times;
    for (int64_t t : c.times) times.Add(t);
    EXPECT_EQ(Spans(times), c.spans);
    EXPECT_EQ(times.Cardinality(), c.browsing);
  }
}

TEST(HitTimes, AnyOrderAndAnyUnionGiveTheSpansOfTheRule) {
  std::mt19937_64 random(7);
  for (int64_t gap : {int64_t{0}, int64_t{1}, int64_t{50}, kDefaultSessionGap}) {
    for (int round = 0; round < 40; ++round) {
      std::vector<int64_t> times(1 + random() % 60);
      for (int64_t& t : times) t = static_cast<int64_t>(random() % 20000) * (gap + 1) / 7;
      THitTimes added(gap);
      for (int64_t t : times) added.Add(t);
      const THitTimes expected = Reference(times, gap);
      SCOPED_TRACE("gap " + std::to_string(gap) + " round " + std::to_string(round));
      ASSERT_EQ(Spans(added), Spans(expected));

      // A union, by few and by many spans, is the spans of all times.
      const std::size_t half = times.size() / 2;
      THitTimes left(gap), right(gap);
      for (std::size_t i = 0; i < times.size(); ++i) (i < half ? left : right).Add(times[i]);
      left.Union(right);
      ASSERT_EQ(Spans(left), Spans(expected));
    }
  }
}

TEST(HitTimes, RunsFromEarlierPeriodsGiveTheSpansOfTheRule) {
  // A key's hits as several stores of a day give them: one rising run after
  // another, each starting back in time, so that the later runs grow, bridge
  // and split the spans the earlier ones left.
  std::mt19937_64 random(23);
  for (int64_t gap : {int64_t{0}, int64_t{40}, kDefaultSessionGap}) {
    for (int round = 0; round < 30; ++round) {
      std::vector<int64_t> times;
      const int runs = 2 + static_cast<int>(random() % 4);
      for (int run = 0; run < runs; ++run) {
        int64_t at = static_cast<int64_t>(random() % 50) * (gap + 3);
        for (int n = static_cast<int>(random() % 30); n >= 0; --n) {
          at += static_cast<int64_t>(random() % (2 * gap + 7));
          times.push_back(at);
        }
      }
      SCOPED_TRACE("gap " + std::to_string(gap) + " round " + std::to_string(round));
      THitTimes added(gap);
      for (int64_t t : times) added.Add(t);
      const THitTimes expected = Reference(times, gap);
      EXPECT_EQ(Spans(added), Spans(expected));
      EXPECT_EQ(added.Cardinality(), expected.Cardinality());
    }
  }
}

TEST(HitTimes, TimesAtTheEndsOfTheRangeDoNotWrap) {
  THitTimes times(INT64_MAX);
  times.Add(INT64_MAX - 1);
  times.Add(0);
  times.Add(INT64_MIN + 1);
  EXPECT_EQ(times.Count(), 1);
  THitTimes apart(10);
  apart.Add(INT64_MAX);
  apart.Add(INT64_MAX - 20);
  EXPECT_EQ(Spans(apart), "[" + std::to_string(INT64_MAX - 20) + "," +
                              std::to_string(INT64_MAX - 20) + "][" + std::to_string(INT64_MAX) +
                              "," + std::to_string(INT64_MAX) + "]");
  EXPECT_EQ(THitTimes(-5).Gap(), 0);
}

TEST(HitTimes, ItemsSumOrUniteTheirBrowsingTimes) {
  // Interleaved: a browses 0..300000, b at 100000 and 500000.
  struct Case {
    const char* name;
    bool member;
    int64_t browsing;
  } cases[] = {
      {"merged: the sum of both", false, 300001 + 200001},
      {"merged as members: the united spans", true, 500001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRef<TSpannedTime> a = Spanned({0, 300000});
    TRef<TSpannedTime> b = Spanned({300000, 500000});
    EXPECT_EQ(a->GetBrowsingTime(), 300001);
    EXPECT_EQ(b->GetBrowsingTime(), 200001);
    if (c.member) {
      a->MergeMember(*b);
      EXPECT_EQ(a->TimeState(), 0);
    } else {
      a->Merge(*b);
      EXPECT_EQ(a->TimeState(), 1);
    }
    EXPECT_EQ(a->GetBrowsingTime(), c.browsing);
    EXPECT_EQ(a->Hits(), 4u);
    EXPECT_EQ(a->Incoming(), 40);
    EXPECT_EQ(Spans(a->Times()), "[0,500000]");
  }
  // A third merge adds on to the sum.
  TRef<TSpannedTime> a = Spanned({0});
  a->Merge(*Spanned({10}));
  a->Merge(*Spanned({20, 30}));
  EXPECT_EQ(a->GetBrowsingTime(), 1 + 1 + 11);
}

TEST(HitTimes, ResetAndAssignCarryTheState) {
  TRef<TSpannedTime> a = Spanned({0, 1000}, 5000);
  a->Merge(*Spanned({100}));
  TRef<TSpannedTime> copy(AdvClone(a.get()));
  EXPECT_EQ(copy->TimeState(), 1);
  EXPECT_EQ(copy->Accumulated(), 1002);
  EXPECT_EQ(copy->Times().Gap(), 5000);
  EXPECT_EQ(Spans(copy->Times()), "[0,1000]");
  a->Reset();
  EXPECT_EQ(a->Hits(), 0u);
  EXPECT_EQ(a->Times().Count(), 0);
  EXPECT_EQ(a->Times().Gap(), 5000);
  // Counting again reads the spans, not the sum reset to 0.
  auto hit = MakeRef<THit>();
  hit->SetDateTime(45000);
  a->AddHit(*hit);
  EXPECT_EQ(a->GetBrowsingTime(), 1);
}

TEST(HitTimes, ReadingBetweenTimesLeavesTheSpansOfTheRule) {
  // Reads (spans, count, browsing time) and unions between adds, at every
  // point of a sequence, must not change what the adds give.
  std::mt19937_64 random(11);
  for (int64_t gap : {int64_t{0}, int64_t{50}, kDefaultSessionGap}) {
    for (int round = 0; round < 20; ++round) {
      std::vector<int64_t> times(1 + random() % 40);
      // Mostly rising, with some going back, as hits of a key come.
      int64_t at = 0;
      for (int64_t& t : times) {
        at += static_cast<int64_t>(random() % 3) * gap + static_cast<int64_t>(random() % 5);
        t = random() % 4 == 0 ? at - static_cast<int64_t>(random() % (3 * gap + 10)) : at;
      }
      SCOPED_TRACE("gap " + std::to_string(gap) + " round " + std::to_string(round));
      const THitTimes expected = Reference(times, gap);
      THitTimes read(gap), united(gap);
      for (int64_t t : times) {
        read.Add(t);
        ASSERT_EQ(read.Count(), static_cast<int32_t>(read.Spans().size()));
        ASSERT_GT(read.Cardinality(), 0);
        THitTimes one(gap);
        one.Add(t);
        united.Union(one);
        united.Add(t);
      }
      EXPECT_EQ(Spans(read), Spans(expected));
      EXPECT_EQ(read.Cardinality(), expected.Cardinality());
      EXPECT_EQ(Spans(united), Spans(expected));
      // Never read while added: copied, counted and measured as it stands.
      THitTimes plain(gap);
      for (int64_t t : times) plain.Add(t);
      THitTimes copy(gap);
      copy = plain;
      EXPECT_EQ(plain.Count(), expected.Count());
      EXPECT_EQ(plain.Cardinality(), expected.Cardinality());
      EXPECT_EQ(Spans(copy), Spans(expected));
      EXPECT_EQ(Spans(plain), Spans(expected));
    }
  }
}

TEST(HitTimes, StoresReadLastFirstGiveTheSpansOfTheRule) {
  // A key's hits from several stores of a period read newest store first:
  // long rising runs, each back before everything counted so far, with
  // many spans each, some bridging the spans of a later store and some
  // reaching the span still open; now and then read in the middle.
  std::mt19937_64 random(5);
  for (int64_t gap : {int64_t{0}, int64_t{25}, kDefaultSessionGap}) {
    for (int round = 0; round < 25; ++round) {
      const int stores = 2 + static_cast<int>(random() % 6);
      const int64_t length = static_cast<int64_t>(200 + random() % 400) * (gap + 1);
      std::vector<std::vector<int64_t>> by_store(static_cast<std::size_t>(stores));
      for (int store = 0; store < stores; ++store) {
        // Stores overlap a little, so that runs meet spans of later ones.
        int64_t at = store * length - static_cast<int64_t>(random() % (3 * gap + 5));
        for (int n = static_cast<int>(20 + random() % 150); n > 0; --n) {
          at += static_cast<int64_t>(random() % (3 * gap + 4));
          by_store[static_cast<std::size_t>(store)].push_back(at);
        }
      }
      std::vector<int64_t> times;
      for (auto store = by_store.rbegin(); store != by_store.rend(); ++store) {
        times.insert(times.end(), store->begin(), store->end());
      }
      SCOPED_TRACE("gap " + std::to_string(gap) + " round " + std::to_string(round));
      const THitTimes expected = Reference(times, gap);
      THitTimes plain(gap), read(gap);
      for (int64_t t : times) {
        plain.Add(t);
        read.Add(t);
        if (random() % 97 == 0) {
          ASSERT_EQ(read.Count(), static_cast<int32_t>(read.Spans().size()));
        }
      }
      // The browsing time first, as the items read it, from the spans as
      // they stand.
      EXPECT_EQ(plain.Cardinality(), expected.Cardinality());
      EXPECT_EQ(plain.Count(), expected.Count());
      EXPECT_EQ(Spans(plain), Spans(expected));
      EXPECT_EQ(Spans(read), Spans(expected));
      // A later time after the reads still goes on from the last span.
      const int64_t last = times.empty() ? 0 : *std::max_element(times.begin(), times.end());
      plain.Add(last + gap + 1);
      times.push_back(last + gap + 1);
      EXPECT_EQ(Spans(plain), Spans(Reference(times, gap)));
    }
  }
}

TEST(HitTimes, AnEarlierRunThatReachesTheOpenSpanJoinsIt) {
  // Forty earlier times, each more than the gap after the one before; the
  // last comes within the gap of the span still open, then a second run
  // from further back.
  THitTimes times(10);
  times.Add(1000);
  std::vector<int64_t> added{1000};
  for (int64_t k = 39; k >= 0; --k) added.push_back(995 - 12 * k);
  for (int64_t k = 0; k < 20; ++k) added.push_back(100 + 12 * k);
  for (std::size_t i = 1; i < added.size(); ++i) times.Add(added[i]);
  EXPECT_EQ(times.Cardinality(), 59 + 6);
  times.Add(1004);
  added.push_back(1004);
  EXPECT_EQ(times.Cardinality(), 59 + 10);
  EXPECT_EQ(Spans(times), Spans(Reference(added, 10)));
}
