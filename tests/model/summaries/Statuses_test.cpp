/*
 * Checks how four collections divide the same hits by their status code: one item per result, or a
 * yes/no cut on succeeded, blocked or cached. The counting tests feed a list of hits to a fresh
 * collection and compare its printed text, so item names, sums and order all matter. The same
 * mixed list then goes to the filter checks, which keeps counting and filtering tied to one set of
 * statuses. The remaining tests cover what a filter keeps through a write and read, and the rows a
 * collection offers.
 */
#include "model/summaries/Statuses.h"

#include <gtest/gtest.h>

#include "foundation/documents/AdvXMLFilers.h"
#include "foundation/persistence/AdvReaders.h"
#include "foundation/persistence/AdvWriters.h"
#include "tests/model/selection/SelectionTesting.h"
#include "tests/model/summaries/DimensionTesting.h"
#include "tests/model/summaries/SummaryPrinter.h"

namespace {

// Six hits: the cached status comes twice, so its count stands out from the others, and 4 matches
// no item of the results table.
std::vector<TRef<THit>> EveryStatus() {
  return {MakeTestHit(0, kStatusSuccessful), MakeTestHit(0, kStatusFailed),
          MakeTestHit(0, kStatusBlocked),    MakeTestHit(0, kStatusCached),
          MakeTestHit(0, kStatusCached),     MakeTestHit(0, 4)};
}

template <class Collection>
std::string Fed(const std::vector<TRef<THit>>& hits) {
  auto collection = MakeRef<Collection>();
  for (const TRef<THit>& hit : hits) collection->AddHit(*hit);
  return PrintSummary(*collection);
}

}  // namespace

TEST(Statuses, ACachedHitIsSuccessfulNotBlockedAndCached) {
  const std::vector<TRef<THit>> cached = {MakeTestHit(0, kStatusCached)};
  EXPECT_EQ(Fed<TStatuses>(cached), "Request Results hits=0\n  Cached hits=1 in=0 out=0 time=1\n");
  EXPECT_EQ(Fed<TSucceededs>(cached), "Succeeded hits=0\n  Successful hits=1 in=0 out=0 time=1\n");
  EXPECT_EQ(Fed<TBlockeds>(cached), "Blocked hits=0\n  Not blocked hits=1 in=0 out=0 time=1\n");
  EXPECT_EQ(Fed<TCacheds>(cached), "Cached hits=0\n  Cached hits=1 in=0 out=0 time=1\n");
}

TEST(Statuses, EveryStatusCountsOnceAndAStatusBeyondTheTableNowhere) {
  // Status 4 is beyond the results table (a damaged store); the yes/no cuts
  // read it as failed, not blocked and not cached.
  EXPECT_EQ(Fed<TStatuses>(EveryStatus()),
            "Request Results hits=0\n"
            "  Blocked hits=1 in=0 out=0 time=1\n"
            "  Cached hits=2 in=0 out=0 time=2\n"
            "  Failed hits=1 in=0 out=0 time=1\n"
            "  Successful hits=1 in=0 out=0 time=1\n");
  // Failed takes the failed hit, the blocked one and status 4; successful takes the successful hit
  // and both cached ones, 3 + 3 = 6.
  EXPECT_EQ(Fed<TSucceededs>(EveryStatus()),
            "Succeeded hits=0\n"
            "  Failed hits=3 in=0 out=0 time=3\n"
            "  Successful hits=3 in=0 out=0 time=3\n");
  // Unlike the results table, which prints only 5 of the six hits, a yes/no cut places every one:
  // 1 + 5 here.
  EXPECT_EQ(Fed<TBlockeds>(EveryStatus()),
            "Blocked hits=0\n"
            "  Blocked hits=1 in=0 out=0 time=1\n"
            "  Not blocked hits=5 in=0 out=0 time=5\n");
  EXPECT_EQ(Fed<TCacheds>(EveryStatus()),
            "Cached hits=0\n"
            "  Cached hits=2 in=0 out=0 time=2\n"
            "  Not cached hits=4 in=0 out=0 time=4\n");
}

TEST(Statuses, FiltersKeepWhatTheItemsCounted) {
  ExpectFiltersKeepWhatTheItemsCounted<TStatuses>(EveryStatus());
  ExpectFiltersKeepWhatTheItemsCounted<TSucceededs>(EveryStatus());
  ExpectFiltersKeepWhatTheItemsCounted<TBlockeds>(EveryStatus());
  ExpectFiltersKeepWhatTheItemsCounted<TCacheds>(EveryStatus());
}

TEST(Statuses, CodeFiltersStoreOnlyTheirEnabledFlag) {
  TStatusFilter filter;
  // Set before the round trip so that the value count of 0 below shows the flag was dropped, not
  // that it was never there.
  filter.SetFlag(kStatusBlocked, true);
  filter.SetEnabled(false);
  for (TAdvClass writer : {&TAdvWriter::ClassInfo(), &TAdvXMLWriter::ClassInfo()}) {
    SCOPED_TRACE(writer->name);
    // Each writer is paired with the reader of its own format, binary or XML.
    TAdvClass reader = writer == &TAdvWriter::ClassInfo() ? &TAdvReader::ClassInfo()
                                                          : &TAdvXMLReader::ClassInfo();
    auto back = RoundTrip(filter, writer, reader);
    EXPECT_FALSE(back->Enabled());
    EXPECT_EQ(back->GetValueCount(), 0);
  }
}

TEST(Statuses, ResultsHaveNoViewAndTheHitsRow) {
  EXPECT_EQ(TStatuses::DefaultName(), "Request Results");
  EXPECT_TRUE(TStatuses::Dimension().view.empty());
  auto statuses = MakeRef<TStatuses>();
  auto primaries = MakeRef<TRecordedPrimaries>();
  statuses->AddPrimaries(*primaries);
  EXPECT_EQ(primaries->Rows, std::vector<std::string>{"Most active %s by hits (4)"});
}
