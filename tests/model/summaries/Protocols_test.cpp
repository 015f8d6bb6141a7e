/*
 * Tests the collection that sums hits per Internet protocol, whose items are a fixed set present
 * from the start. The tests add hits and read back the visible count, the items found by name and
 * the rows offered as primaries. Items without hits can be looked up but are left out of the count
 * and the printout.
 */
#include "model/summaries/Protocols.h"

#include <gtest/gtest.h>

#include "tests/model/summaries/DimensionTesting.h"
#include "tests/model/summaries/SummaryPrinter.h"

TEST(Protocols, WebHitsOnlyShowOneItemButEveryProtocolIsThere) {
  auto protocols = MakeRef<TProtocols>();
  EXPECT_EQ(protocols->Name(), "Protocols");
  EXPECT_EQ(protocols->Description(), "Activity in each of the Internet protocols.");
  for (int i = 0; i < 3; ++i) protocols->AddHit(*MakeTestHit(kProtocolHTTP, 0, 100, 10));
  EXPECT_EQ(protocols->GetCount(), 1);
  EXPECT_EQ(PrintSummary(*protocols),
            "Protocols hits=0\n"
            "  Web hits=3 in=300 out=30 time=3\n");
  // Found although the item is named "Web": lookup by name ignores case.
  ASSERT_NE(protocols->Get("web"), nullptr);
  EXPECT_EQ(protocols->Get("web")->Hits(), 3u);
  ASSERT_NE(protocols->Get("Gopher"), nullptr);
  EXPECT_EQ(protocols->Get("Gopher")->Hits(), 0u);
  EXPECT_EQ(protocols->Get("ftp"), nullptr);
  // Unlike the port collections, Force makes no item here for a name that is not in the set.
  EXPECT_EQ(protocols->Force("ftp"), nullptr);
  // A protocol code beyond the table, as a damaged store may hold.
  EXPECT_EQ(protocols->AddHit(*MakeTestHit(11, 0)), nullptr);
  EXPECT_EQ(protocols->AddHit(*MakeTestHit(255, 0)), nullptr);
  EXPECT_EQ(protocols->GetCount(), 1);
  // Codes outside the table are dropped, with null as the result, and not booked on the item
  // "Unknown".
  EXPECT_EQ(protocols->Get("Unknown")->Hits(), 0u);
}

// The hit with code 11 belongs to no item, so the filters are also tried on a hit that was never
// counted.
TEST(Protocols, FiltersKeepWhatTheItemsCounted) {
  ExpectFiltersKeepWhatTheItemsCounted<TProtocols>(
      {MakeTestHit(kProtocolHTTP, 0), MakeTestHit(kProtocolSMTP, 0), MakeTestHit(kProtocolFTP, 1),
       MakeTestHit(kProtocolHTTP, 2), MakeTestHit(kProtocolUnknown, 0), MakeTestHit(11, 0)});
}

TEST(Protocols, BandwidthRowsNeedTheirTotals) {
  struct Case {
    uint32_t bytes_in;
    uint32_t bytes_out;
    std::vector<std::string> rows;
  };
  // The incoming and outgoing rows each need bytes in their own direction, while the bandwidth row
  // needs bytes in either: 5 in and 0 out gives the first and the last.
  const std::vector<Case> cases = {
      {0, 0, {}},
      {5, 0, {"Highest %s by incoming bytes (0)", "Highest bandwidth %s (2)"}},
      {0, 5, {"Highest %s by outgoing bytes (1)", "Highest bandwidth %s (2)"}},
      {5, 5,
       {"Highest %s by incoming bytes (0)", "Highest %s by outgoing bytes (1)",
        "Highest bandwidth %s (2)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bytes_in) + "/" + std::to_string(c.bytes_out));
    auto protocols = MakeRef<TProtocols>();
    protocols->AddHit(*MakeTestHit(kProtocolHTTP, 0, c.bytes_in, c.bytes_out));
    auto primaries = MakeRef<TRecordedPrimaries>();
    protocols->AddPrimaries(*primaries);
    EXPECT_EQ(primaries->Rows, c.rows);
  }
}
