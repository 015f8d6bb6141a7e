/*
 * Checks how single hits are joined into pages and when finished pages leave through the callback.
 * HitAt makes a hit at a millisecond offset, Started prepares an analysis, and TRecorder notes
 * each page it is handed as a line of text. A page leaves during AddHit, which returns how many
 * did, or at Finish. Reset drops the open ones without a call.
 */
#include "model/summaries/PageAnalyses.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Day 45000 in milliseconds, 3,888,000,000,000. That is beyond 32 bits, hence the int64_t factor.
constexpr int64_t kBase = int64_t{45000} * 86400000;

TRef<THit> HitAt(const char* user, int64_t time, uint8_t protocol = kProtocolHTTP,
                 const char* url = "h.com/p.html") {
  auto hit = MakeRef<THit>();
  hit->Clear();
  hit->SetProtocol(protocol);
  hit->SetSource(user);
  hit->ApplyURL(url);
  hit->SetBytesIn(100);
  // Hits hold a date in days, so the milliseconds are divided by the length of a day.
  hit->SetDateTime(static_cast<double>(kBase + time) / 86400000.0);
  return hit;
}

// Records every page handed out as "user start..last hits resource".
struct TRecorder {
  std::vector<std::string> pages;

  // The callback holds a pointer to this recorder, so the tests declare the recorder before the
  // analysis and it outlives it.
  TPageAnalysis::TCallback Callback() {
    return [this](TPage& page) {
      pages.push_back(std::string(page.Source()) + " " + std::to_string(page.Start() - kBase) +
                      ".." + std::to_string(page.Last() - kBase) + " " +
                      std::to_string(page.Hits()) + " " + std::string(page.Resource()));
    };
  }
};

// Callback and pool budget are set before Start, which sizes the pool from the budget.
TRef<TPageAnalysis> Started(TRecorder& recorder) {
  auto analysis = MakeRef<TPageAnalysis>();
  analysis->SetCallback(recorder.Callback());
  analysis->SetPoolBudget(64 * 1024);  // a few dozen records keep the tests quick
  analysis->Start();
  return analysis;
}

}  // namespace

TEST(PageAnalyses, JoinsHitsWithinTenSeconds) {
  // In the last case 0 and 15000 first open two pages; 7000 lies 7 s from one and 8 s from the
  // other, so it joins them into 0..15000 with 3 hits.
  struct {
    const char* name;
    std::vector<int64_t> times;
    std::vector<std::string> pages;  // at Finish, latest end first
  } cases[] = {
      {"9999 ms apart share a page", {0, 9999}, {"ann 0..9999 2 /p.html"}},
      {"10000 ms apart do not", {0, 10000}, {"ann 10000..10000 1 /p.html", "ann 0..0 1 /p.html"}},
      {"a hit before the start", {10000, 500}, {"ann 500..10000 2 /p.html"}},
      {"a bridge joins the next page", {0, 15000, 7000}, {"ann 0..15000 3 /p.html"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TRecorder recorder;
    TRef<TPageAnalysis> analysis = Started(recorder);
    for (int64_t time : c.times) EXPECT_EQ(analysis->AddHit(*HitAt("ann", time)), 0);
    analysis->Finish();
    EXPECT_EQ(recorder.pages, c.pages);
  }
}

// The secure web hit stays open like a plain one, while the mail hit leaves as a page of its own
// within its AddHit, hence the 1.
TEST(PageAnalyses, OtherProtocolsAreHandedOnAtOnce) {
  TRecorder recorder;
  TRef<TPageAnalysis> analysis = Started(recorder);
  EXPECT_EQ(analysis->AddHit(*HitAt("ann", 0, kProtocolHTTPS, "s.com/a")), 0);
  EXPECT_EQ(analysis->AddHit(*HitAt("ann", 1000, kProtocolSMTP, "bob@x.org")), 1);
  EXPECT_EQ(recorder.pages, std::vector<std::string>{"ann 1000..1000 1 /"});
  EXPECT_EQ(analysis->OpenCount(), 1);
  analysis->Finish();
  EXPECT_EQ(recorder.pages.back(), "ann 0..0 1 /a");
}

// A page is finished once its end lies more than 30 s behind the latest end
// of any open page: here when the second user's hit arrives.
TEST(PageAnalyses, FlushesPagesThirtySecondsBehind) {
  TRecorder recorder;
  TRef<TPageAnalysis> analysis = Started(recorder);
  // Twelve hits 5 s apart chain into one page of 55 s: the gap to the page's end counts, not its
  // length.
  for (int64_t time = 0; time <= 55000; time += 5000) {
    EXPECT_EQ(analysis->AddHit(*HitAt("ann", time)), 0);
  }
  // The new end of 95000 is 40 s past ann's 55000, so her page leaves during this call.
  EXPECT_EQ(analysis->AddHit(*HitAt("bob", 95000)), 1);
  EXPECT_EQ(recorder.pages, std::vector<std::string>{"ann 0..55000 12 /p.html"});
  EXPECT_EQ(analysis->OpenCount(), 1);
  EXPECT_EQ(analysis->Pool().InUse(), 1);
  // Two at the peak, since bob's page was taken before ann's went back to the pool.
  EXPECT_EQ(analysis->Pool().MostInUse(), 2);
  // The user's list let go of the page: a later hit opens a new one.
  EXPECT_EQ(analysis->AddHit(*HitAt("ann", 96000)), 0);
  EXPECT_EQ(analysis->OpenCount(), 2);
  analysis->Finish();
  // One page left early and two at Finish.
  EXPECT_EQ(recorder.pages.size(), 3u);
}

// The latest end comes first. ann and bob tie at 5000, and the page created later, bob's, goes
// ahead.
TEST(PageAnalyses, FinishOrdersByEndThenCreationAndAlwaysEmpties) {
  TRecorder recorder;
  TRef<TPageAnalysis> analysis = Started(recorder);
  analysis->AddHit(*HitAt("cat", 3000));
  analysis->AddHit(*HitAt("ann", 5000));
  analysis->AddHit(*HitAt("bob", 5000));
  analysis->Finish();
  EXPECT_EQ(recorder.pages, (std::vector<std::string>{"bob 5000..5000 1 /p.html",
                                                      "ann 5000..5000 1 /p.html",
                                                      "cat 3000..3000 1 /p.html"}));

  // From here on each page handed out throws. Finish must pass the exception on and still leave no
  // open page, user or pool behind.
  analysis->SetCallback([](TPage&) { throw std::runtime_error("disk full"); });
  analysis->SetPoolBudget(TPageAnalysis::kDefaultPoolBudget);
  analysis->Start();
  const int32_t pool_size = analysis->Pool().GetSize();
  // The default budget is 10 MB, 10 * 1024 * 1024 bytes, and the pool holds as many whole pages as
  // fit in it.
  EXPECT_EQ(pool_size, static_cast<int32_t>(10485760 / TPage::ClassInfo().instance_size));
  analysis->AddHit(*HitAt("ann", 0));
  EXPECT_THROW(analysis->Finish(), std::runtime_error);
  EXPECT_EQ(analysis->OpenCount(), 0);
  EXPECT_EQ(analysis->Users().Count(), 0);
  EXPECT_EQ(analysis->Pool().GetSize(), 0);
}

TEST(PageAnalyses, ResetForgetsOpenPages) {
  TRecorder recorder;
  TRef<TPageAnalysis> analysis = Started(recorder);
  analysis->AddHit(*HitAt("ann", 0));
  // The page goes back to the pool without reaching the callback, so the Finish below has nothing
  // to hand out.
  analysis->Reset();
  EXPECT_EQ(analysis->OpenCount(), 0);
  EXPECT_EQ(analysis->Pool().InUse(), 0);
  analysis->Finish();
  EXPECT_TRUE(recorder.pages.empty());
}
