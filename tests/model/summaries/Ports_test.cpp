/*
 * Tests the collections that count hits by source port, destination port and HTTP status code. The
 * small tests feed the five hits of SomePorts through AddHit and compare the sums, printed or per
 * item. Others check a run, the stretch between Prepare and Complete: a reference collection takes
 * the same hits without Prepare, and both must yield the same text. The last tests cover the
 * filters, the key order of the views and the rows offered as primaries.
 */
#include "model/summaries/Ports.h"

#include <gtest/gtest.h>

#include "model/summaries/HitBatches.h"
#include "model/summaries/StatusCodes.h"
#include "tests/model/summaries/DimensionTesting.h"
#include "tests/model/summaries/SummaryPrinter.h"

namespace {

// Each hit brings 10 bytes in and 1 out, so the expected sums follow from the number of hits:
// three hits on a port print as in=30 out=3. The status code is signed so that a test can pass -1,
// whose 16 bits read unsigned are 65535.
TRef<THit> PortHit(uint16_t source, uint16_t destination, int16_t status_code = 200) {
  TRef<THit> hit = MakeTestHit(kProtocolHTTP, 0, 10, 1);
  hit->SetSourcePort(source);
  hit->SetDestinationPort(destination);
  hit->SetStatusCode(status_code);
  return hit;
}

// Destination 80 comes three times and source 1025 twice, so items must add up as well as appear.
// Source 65535 is the top of the 16-bit range, and status -1 is the case where signed and unsigned
// reading differ.
std::vector<TRef<THit>> SomePorts() {
  return {PortHit(1025, 80, 200), PortHit(1025, 443, 404), PortHit(65535, 80, -1),
          PortHit(9, 8080, 200), PortHit(10, 80, 304)};
}

}  // namespace

TEST(Ports, ItemsAreNamedByTheirNumber) {
  auto ports = MakeRef<TDestinationPorts>();
  for (const TRef<THit>& hit : SomePorts()) ports->AddHit(*hit);
  EXPECT_EQ(ports->Name(), "Site Ports");
  // Items come out in text order, 443 before 80 before 8080, not by value. The collection's own
  // line stays at hits=0, as AddHit books a hit on the item only.
  EXPECT_EQ(PrintSummary(*ports),
            "Site Ports hits=0\n"
            "  443 hits=1 in=10 out=1 time=1\n"
            "  80 hits=3 in=30 out=3 time=3\n"
            "  8080 hits=1 in=10 out=1 time=1\n");
  EXPECT_EQ(ports->Get("80")->Hits(), 3u);
  // Get only looks up and gives null for a number not yet counted, while Force makes the item,
  // taking the count from 3 to 4.
  EXPECT_EQ(ports->Get("81"), nullptr);
  EXPECT_EQ(ports->Force("81")->Name(), "81");
  EXPECT_EQ(ports->GetCount(), 4);
  EXPECT_THROW(ports->Get("http"), EAdvanced);
  EXPECT_THROW(ports->Force("8o"), EAdvanced);
  // Still 4: text that is no number throws before an item is made for it.
  EXPECT_EQ(ports->GetCount(), 4);

  auto users = MakeRef<TSourcePorts>();
  users->Merge(*ports);  // same values, merged by number
  users->Merge(*ports);
  EXPECT_EQ(users->Get("80")->Hits(), 6u);
  EXPECT_EQ(users->Get("80")->Name(), "80");
}

TEST(Ports, CountingAfterResetOrCopyReachesTheLiveItems) {
  auto ports = MakeRef<TDestinationPorts>();
  for (const TRef<THit>& hit : SomePorts()) ports->AddHit(*hit);
  // The clone is taken while port 80 has 3 hits, so one more makes 4 there, whatever Reset did to
  // the original in between.
  TRef<TDestinationPorts> copy(AdvClone(ports.get()));
  ports->Reset();
  EXPECT_EQ(ports->GetCount(), 0);
  ports->AddHit(*PortHit(1, 80));
  EXPECT_EQ(ports->GetCount(), 1);
  EXPECT_EQ(ports->Get("80")->Hits(), 1u);
  copy->AddHit(*PortHit(1, 80));
  EXPECT_EQ(copy->Get("80")->Hits(), 4u);
  // Assign replaces the clone's 4 hits with the original's 1, and the next hit makes 2. An index
  // still pointing at the items from before Reset or Assign would count into the wrong ones.
  copy->Assign(ports.get());
  copy->AddHit(*PortHit(1, 80));
  EXPECT_EQ(copy->Get("80")->Hits(), 2u);
  EXPECT_EQ(ports->Get("80")->Hits(), 1u);
}

TEST(Ports, StatusCodesReadTheCodeUnsigned) {
  auto codes = MakeRef<TStatusCodes>();
  for (const TRef<THit>& hit : SomePorts()) codes->AddHit(*hit);
  EXPECT_EQ(codes->Name(), "HTTP Status Code");
  EXPECT_EQ(PrintSummary(*codes),
            "HTTP Status Code hits=0\n"
            "  200 hits=2 in=20 out=2 time=2\n"
            "  304 hits=1 in=10 out=1 time=1\n"
            "  404 hits=1 in=10 out=1 time=1\n"
            "  65535 hits=1 in=10 out=1 time=1\n");
  EXPECT_EQ(codes->Get("65535")->Hits(), 1u);
  EXPECT_THROW(codes->Get("OK"), EAdvanced);
}

// In a run the codes are counted apart, hit by hit or a block of stored
// hits at a time: a stored code of -1 is still 65535, and the items and
// their order are those of counting item by item.
TEST(Ports, StatusCodesCountedInARunReadTheCodeUnsigned) {
  auto expected = MakeRef<TStatusCodes>();
  for (const TRef<THit>& hit : SomePorts()) expected->AddHit(*hit);
  for (bool in_blocks : {false, true}) {
    SCOPED_TRACE(in_blocks ? "in blocks" : "hit by hit");
    auto codes = MakeRef<TStatusCodes>();
    codes->Prepare();
    // Asked after Prepare, since it is the run that lets whole blocks be counted.
    EXPECT_TRUE(codes->CountsBatches());
    THitBatch batch;
    for (const TRef<THit>& hit : SomePorts()) {
      if (in_blocks) {
        batch.Append(*hit);
      } else {
        codes->AddHit(*hit);
      }
    }
    // The block is handed over once, after the loop has filled it, and before Complete ends the
    // run.
    if (in_blocks) codes->AddBatch(batch);
    codes->Complete();
    EXPECT_EQ(PrintSummary(*codes), PrintSummary(*expected));
    EXPECT_EQ(codes->Get("65535")->Hits(), 1u);
  }
}

// The items of the collection in the order it walks them, with their sums.
std::string WalkedItems(TSummaries& ports) {
  std::string text;
  // The position of the walk is kept by the collection itself, so First must come before the loop,
  // and the parameter cannot be const.
  ports.First();
  while (ports.More()) {
    const auto& item = static_cast<const TTotal&>(*ports.Next());
    text += std::string(item.Name()) + ":" + std::to_string(item.Hits()) + "/" +
            std::to_string(item.Incoming()) + "/" + std::to_string(item.Outgoing()) + "/" +
            std::to_string(item.DownloadTime()) + " ";
  }
  return text;
}

TEST(Ports, ARunCountsAsItemByItemWhateverReadsItMeanwhile) {
  // Hits over many ports, some repeated; the collection fed between Prepare
  // and Complete must give the very items (sums and walking order) that
  // counting item by item gives, also when read or merged mid-run.
  std::vector<TRef<THit>> hits;
  for (uint32_t n = 0; n < 3000; ++n) {
    TRef<THit> hit = MakeTestHit(kProtocolHTTP, 0, n % 97, n % 13);
    hit->SetDuration(n % 7);
    // 7919 and 1500 share no factor, so the remainder takes each value below 1500 once per 1500
    // hits. As 1500 is divisible by 3, hit n and hit n + 1500 also agree on the 64000 offset: 1500
    // different ports, each hit twice. The highest possible is 65499, so the forced item 65535
    // stays without hits.
    hit->SetSourcePort(static_cast<uint16_t>((n * 7919u) % 1500u + (n % 3 == 0 ? 64000u : 0u)));
    hits.push_back(hit);
  }
  auto expected = MakeRef<TSourcePorts>();
  expected->Force("65535");  // an item made before the run
  for (const TRef<THit>& hit : hits) expected->AddHit(*hit);

  enum class Meanwhile { kNothing, kCount, kGet, kWalk, kMergeOut, kCopy };
  for (Meanwhile meanwhile : {Meanwhile::kNothing, Meanwhile::kCount, Meanwhile::kGet,
                              Meanwhile::kWalk, Meanwhile::kMergeOut, Meanwhile::kCopy}) {
    SCOPED_TRACE(static_cast<int>(meanwhile));
    auto ports = MakeRef<TSourcePorts>();
    ports->Force("65535");
    ports->Prepare();
    auto merged = MakeRef<TSourcePorts>();
    TRef<TSourcePorts> copy;
    for (std::size_t i = 0; i < hits.size(); ++i) {
      ports->AddHit(*hits[i]);
      // Acts after hits 500, 1500 and 2500 have been added, so counting has to carry on correctly
      // after each reading.
      if (i % 1000 != 500) continue;
      switch (meanwhile) {
        case Meanwhile::kNothing:
          break;
        case Meanwhile::kCount:
          EXPECT_GT(ports->GetCount(), 1);
          break;
        case Meanwhile::kGet:
          EXPECT_NE(ports->Get(64000u), nullptr);
          break;
        case Meanwhile::kWalk:
          EXPECT_FALSE(WalkedItems(*ports).empty());
          break;
        case Meanwhile::kMergeOut:
          merged->Merge(*ports);
          break;
        case Meanwhile::kCopy:
          // Each snapshot replaces the one before, so the copy checked at the end is that of hit
          // 2500.
          copy = TRef<TSourcePorts>(AdvClone(ports.get()));
          break;
      }
    }
    ports->Complete();
    EXPECT_EQ(WalkedItems(*ports), WalkedItems(*expected));
    EXPECT_EQ(PrintSummary(*ports), PrintSummary(*expected));
    // Port 64000 is hit by the first hit and hit 1500: the snapshots at
    // hits 500, 1500 and 2500 held 1, 2 and 2 of them.
    if (meanwhile == Meanwhile::kMergeOut) {
      EXPECT_EQ(merged->Get(64000u)->Hits(), 5u);
    }
    if (meanwhile == Meanwhile::kCopy) {
      EXPECT_EQ(copy->Get(64000u)->Hits(), 2u);
    }
  }

  // Reset drops what the run counted so far.
  auto reset = MakeRef<TSourcePorts>();
  reset->Prepare();
  for (const TRef<THit>& hit : hits) reset->AddHit(*hit);
  reset->Reset();
  // Reset came inside the run, and this hit is added without a new Prepare. It is for port 64000,
  // the only item expected after Complete.
  reset->AddHit(*hits[0]);
  reset->Complete();
  EXPECT_EQ(reset->GetCount(), 1);
  EXPECT_EQ(reset->Get(64000u)->Hits(), 1u);
}

// Sums that outgrow 32 bits during a run, before and after a mid-run
// reading: the very sums counting item by item gives, nothing wrapped.
TEST(Ports, ARunKeepsSumsPastThirtyTwoBitsWhole) {
  std::vector<TRef<THit>> hits;
  for (uint32_t n = 0; n < 4000; ++n) {
    // A quarter of the hits bring in almost 4,000,000,000 bytes, so two of them on one port
    // already pass the 4,294,967,295 that 32 bits can hold. Outgoing bytes and durations get
    // similar peaks on every fifth and seventh hit.
    TRef<THit> hit = MakeTestHit(kProtocolHTTP, 0, n % 4 == 0 ? 4000000000u - n : n,
                                 n % 5 == 0 ? 3999999999u : n * 1000u);
    hit->SetDuration(n % 7 == 0 ? 4294967295u : n);
    hit->SetDestinationPort(static_cast<uint16_t>(n % 3 == 0 ? 443 : 8000 + n % 50));
    hits.push_back(hit);
  }
  auto expected = MakeRef<TDestinationPorts>();
  for (const TRef<THit>& hit : hits) expected->AddHit(*hit);
  // Guards the test data: port 443 gets the n divisible by 3, of which 334 are also divisible by
  // 4, about 1.3 trillion bytes against a bound of about 1.1 trillion.
  ASSERT_GT(static_cast<TTotal*>(expected->Get(443u))->Incoming(), int64_t{1} << 40);
  for (const bool read_meanwhile : {false, true}) {
    SCOPED_TRACE(read_meanwhile);
    auto ports = MakeRef<TDestinationPorts>();
    ports->Prepare();
    for (std::size_t i = 0; i < hits.size(); ++i) {
      ports->AddHit(*hits[i]);
      // By then port 443 and all 50 ports from 8000 to 8049 have been hit, which makes 51.
      if (read_meanwhile && i == 2222) { EXPECT_EQ(ports->GetCount(), 51); }
    }
    ports->Complete();
    EXPECT_EQ(WalkedItems(*ports), WalkedItems(*expected));
  }
}

TEST(Ports, FiltersKeepWhatTheItemsCounted) {
  ExpectFiltersKeepWhatTheItemsCounted<TSourcePorts>(SomePorts());
  ExpectFiltersKeepWhatTheItemsCounted<TDestinationPorts>(SomePorts());
  ExpectFiltersKeepWhatTheItemsCounted<TStatusCodes>(SomePorts());
}

TEST(Ports, ViewsOrderNamesByNumberBetweenTheirOwnItems) {
  TRef<TBase> nine = TBase::Create(TPort::ClassInfo(), 9);
  TRef<TBase> ten = TBase::Create(TPort::ClassInfo(), 10);
  // A plain total has no number to compare, so against it the view falls back to the names.
  auto plain = MakeRef<TTotal>();
  plain->SetName("10");
  auto view = MakeRef<TSourcePortView>();
  EXPECT_LT(view->CompareKey(*nine, *ten), 0);
  EXPECT_GT(view->CompareKey(*ten, *nine), 0);
  EXPECT_GT(view->CompareKey(*nine, *plain), 0);  // by name: "9" after "10"

  // Read as signed 16 bits, 65535 would be -1 and sort before 200.
  TRef<TBase> big = TBase::Create(TStatusCode::ClassInfo(), 65535);
  TRef<TBase> ok = TBase::Create(TStatusCode::ClassInfo(), 200);
  auto codes = MakeRef<TStatusCodeView>();
  EXPECT_GT(codes->CompareKey(*big, *ok), 0);
  EXPECT_LT(codes->CompareKey(*ok, *big), 0);
}

TEST(Ports, PortsShowBandwidthRowsAndCodesTheHitsRow) {
  auto ports = MakeRef<TSourcePorts>();
  // The hit has bytes both ways, so neither direction has a zero total.
  ports->AddHit(*PortHit(80, 80));
  auto primaries = MakeRef<TRecordedPrimaries>();
  ports->AddPrimaries(*primaries);
  EXPECT_EQ(primaries->Rows,
            (std::vector<std::string>{"Highest %s by incoming bytes (0)",
                                      "Highest %s by outgoing bytes (1)",
                                      "Highest bandwidth %s (2)"}));
  // No hit is added here, and the row by hits is still offered.
  auto codes = MakeRef<TStatusCodes>();
  primaries = MakeRef<TRecordedPrimaries>();
  codes->AddPrimaries(*primaries);
  EXPECT_EQ(primaries->Rows, std::vector<std::string>{"Most active %s by hits (4)"});
}
