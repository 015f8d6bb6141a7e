/*
 * Tests the collections that count hits by resource and by query text, and the filters on the
 * parties of a hit. The five hits of SomeTexts are run through each of them, and mix web, mail and
 * file transfer with texts that differ only in case. Sums are compared as printed text, filter
 * results as one flag per hit in the order of the list.
 */
#include "model/summaries/Resources.h"

#include <gtest/gtest.h>

#include "model/summaries/Queries.h"
#include "model/summaries/TrafficFilters.h"
#include "tests/model/summaries/DimensionTesting.h"
#include "tests/model/summaries/SummaryPrinter.h"

namespace {

TRef<THit> TextHit(uint8_t protocol, const char* source, const char* destination,
                   const char* resource, const char* query) {
  TRef<THit> hit = MakeTestHit(protocol, 0, 10, 1);
  hit->SetSource(source);
  hit->SetDestination(destination);
  hit->SetResource(resource);
  hit->SetQuery(query);
  return hit;
}

// "/index.html" and "/INDEX.html", "q=1" and "Q=1", "ann" and "Ann" are there to meet as one text.
// The mail hit has neither resource nor query.
std::vector<TRef<THit>> SomeTexts() {
  return {TextHit(kProtocolHTTP, "ann", "a.com", "/index.html", "q=1"),
          TextHit(kProtocolHTTP, "bob", "b.com", "/INDEX.html", ""),
          TextHit(kProtocolSMTP, "ann@x.org", "bob@y.org", "", ""),
          TextHit(kProtocolFTP, "Ann", "c.com", "/pub", "Q=1"),
          TextHit(kProtocolHTTP, "cy", "a.com", "/a", "q=2")};
}

}  // namespace

TEST(Resources, CountByTextAndQueriesSkipEmptyOnes) {
  auto resources = MakeRef<TResources>();
  auto queries = MakeRef<TQueries>();
  for (const TRef<THit>& hit : SomeTexts()) {
    resources->AddHit(*hit);
    queries->AddHit(*hit);
  }
  // The mail hit is counted under an empty name, the first item line. The two spellings of the
  // index page share one item, which shows the spelling that came first.
  EXPECT_EQ(PrintSummary(*resources),
            "Resources hits=0\n"
            "   hits=1 in=10 out=1 time=1\n"
            "  /a hits=1 in=10 out=1 time=1\n"
            "  /index.html hits=2 in=20 out=2 time=2\n"
            "  /pub hits=1 in=10 out=1 time=1\n");
  EXPECT_EQ(PrintSummary(*queries),
            "Queries hits=0\n"
            "  q=1 hits=2 in=20 out=2 time=2\n"
            "  q=2 hits=1 in=10 out=1 time=1\n");
  // A hit without a query gets no item, and null tells the caller so.
  EXPECT_EQ(queries->AddHit(*TextHit(kProtocolHTTP, "ann", "a.com", "/", "")), nullptr);

  auto primaries = MakeRef<TRecordedPrimaries>();
  queries->AddPrimaries(*primaries);
  resources->AddPrimaries(*primaries);
  // Both collections add to the same recorder, so the rows stand in the order of the calls,
  // queries first.
  EXPECT_EQ(primaries->Rows,
            (std::vector<std::string>{"Most common %s (4)", "Most active %s by hits (4)"}));
}

TEST(Resources, FiltersKeepWhatTheItemsCounted) {
  ExpectFiltersKeepWhatTheItemsCounted<TResources>(SomeTexts());
  ExpectFiltersKeepWhatTheItemsCounted<TQueries>(SomeTexts());
}

TEST(Resources, TrafficFiltersKeepTheRecipientOfMailAndTheUserOfTheRest) {
  TTrafficFilter ann;
  ann.AddValue("ANN");
  TTrafficsFilter parties;
  parties.AddValue("bob@y.org");
  parties.AddValue("cy");
  std::vector<bool> ann_kept;
  std::vector<bool> parties_kept;
  std::vector<std::string> texts;
  for (const TRef<THit>& hit : SomeTexts()) {
    ann_kept.push_back(ann.Accepts(*hit));
    parties_kept.push_back(parties.Accepts(*hit));
    std::string text;
    ann.GetHitText(*hit, text);
    texts.push_back(text);
  }
  EXPECT_EQ(ann_kept, (std::vector<bool>{true, false, false, true, false}));
  EXPECT_EQ(parties_kept, (std::vector<bool>{false, false, true, false, true}));
  // The text of a hit keeps its own case, "Ann", although the value "ANN" matched it.
  EXPECT_EQ(texts, (std::vector<std::string>{"ann", "bob", "bob@y.org", "Ann", "cy"}));
  EXPECT_TRUE(parties.HasHitText());
}
