#include "model/summaries/Ports.h"

#include <gtest/gtest.h>

#include "model/summaries/StatusCodes.h"
#include "tests/model/summaries/DimensionTesting.h"
#include "tests/model/summaries/SummaryPrinter.h"

namespace {

TRef<THit> PortHit(uint16_t source, uint16_t destination, int16_t status_code = 200) {
  TRef<THit> hit = MakeTestHit(kProtocolHTTP, 0, 10, 1);
  hit->SetSourcePort(source);
  hit->SetDestinationPort(destination);
  hit->SetStatusCode(status_code);
  return hit;
}

std::vector<TRef<THit>> SomePorts() {
  return {PortHit(1025, 80, 200), PortHit(1025, 443, 404), PortHit(65535, 80, -1),
          PortHit(9, 8080, 200), PortHit(10, 80, 304)};
}

}  // namespace

TEST(Ports, ItemsAreNamedByTheirNumber) {
  auto ports = MakeRef<TDestinationPorts>();
  for (const TRef<THit>& hit : SomePorts()) ports->AddHit(*hit);
  EXPECT_EQ(ports->Name(), "Site Ports");
  EXPECT_EQ(PrintSummary(*ports),
            "Site Ports hits=0\n"
            "  443 hits=1 in=10 out=1 time=1\n"
            "  80 hits=3 in=30 out=3 time=3\n"
            "  8080 hits=1 in=10 out=1 time=1\n");
  EXPECT_EQ(ports->Get("80")->Hits(), 3u);
  EXPECT_EQ(ports->Get("81"), nullptr);
  EXPECT_EQ(ports->Force("81")->Name(), "81");
  EXPECT_EQ(ports->GetCount(), 4);
  EXPECT_THROW(ports->Get("http"), EAdvanced);
  EXPECT_THROW(ports->Force("8o"), EAdvanced);
  EXPECT_EQ(ports->GetCount(), 4);

  auto users = MakeRef<TSourcePorts>();
  users->Merge(*ports);  // same values, merged by number
  users->Merge(*ports);
  EXPECT_EQ(users->Get("80")->Hits(), 6u);
  EXPECT_EQ(users->Get("80")->Name(), "80");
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

TEST(Ports, FiltersKeepWhatTheItemsCounted) {
  ExpectFiltersKeepWhatTheItemsCounted<TSourcePorts>(SomePorts());
  ExpectFiltersKeepWhatTheItemsCounted<TDestinationPorts>(SomePorts());
  ExpectFiltersKeepWhatTheItemsCounted<TStatusCodes>(SomePorts());
}

TEST(Ports, ViewsOrderNamesByNumberBetweenTheirOwnItems) {
  TRef<TBase> nine = TBase::Create(TPort::ClassInfo(), 9);
  TRef<TBase> ten = TBase::Create(TPort::ClassInfo(), 10);
  auto plain = MakeRef<TTotal>();
  plain->SetName("10");
  auto view = MakeRef<TSourcePortView>();
  EXPECT_LT(view->CompareKey(*nine, *ten), 0);
  EXPECT_GT(view->CompareKey(*ten, *nine), 0);
  EXPECT_GT(view->CompareKey(*nine, *plain), 0);  // by name: "9" after "10"

  TRef<TBase> big = TBase::Create(TStatusCode::ClassInfo(), 65535);
  TRef<TBase> ok = TBase::Create(TStatusCode::ClassInfo(), 200);
  auto codes = MakeRef<TStatusCodeView>();
  EXPECT_GT(codes->CompareKey(*big, *ok), 0);
  EXPECT_LT(codes->CompareKey(*ok, *big), 0);
}

TEST(Ports, PortsShowBandwidthRowsAndCodesTheHitsRow) {
  auto ports = MakeRef<TSourcePorts>();
  ports->AddHit(*PortHit(80, 80));
  auto primaries = MakeRef<TRecordedPrimaries>();
  ports->AddPrimaries(*primaries);
  EXPECT_EQ(primaries->Rows,
            (std::vector<std::string>{"Highest %s by incoming bytes (0)",
                                      "Highest %s by outgoing bytes (1)",
                                      "Highest bandwidth %s (2)"}));
  auto codes = MakeRef<TStatusCodes>();
  primaries = MakeRef<TRecordedPrimaries>();
  codes->AddPrimaries(*primaries);
  EXPECT_EQ(primaries->Rows, std::vector<std::string>{"Most active %s by hits (4)"});
}
