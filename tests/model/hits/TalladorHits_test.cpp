#include "model/hits/TalladorHits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/selection/CriterionKinds.h"
#include "tests/model/storage/StorageTesting.h"

namespace {

using storage_testing::FillHit;

// Hits written to the day 45000 of a small storage and read back bound to it.
class TalladorHits : public storage_testing::StorageFixture {
 protected:
  void WriteHits(int count) {
    TRef<THitStore> store = NewStore<THitStore>(true);
    TRef<THit> hit(new THit());
    storage_->BeginUpdate();
    for (int n = 0; n < count; ++n) {
      FillHit(*hit, n);
      store->SelectDay(hit->GetDayNumber());
      store->WriteHit(*hit);
    }
    store->Close();
    storage_->EndUpdate();
  }

  // The records of the day, each read into its own bound hit.
  TRef<TTalladorHits> ReadHits() {
    TRef<THitStore> store = NewStore<THitStore>(false);
    store->SetDay(45000);
    store->Open();
    store->Rewind();
    TRef<TTalladorHits> hits(new TTalladorHits());
    while (store->HasMore()) {
      TRef<TTalladorHit> hit(new TTalladorHit());
      store->ReadHit(*hit);
      hit->SetStorage(storage_.get());
      hits->Add(hit.release());
    }
    store->Close();
    return hits;
  }
};

TEST_F(TalladorHits, TextsComeFromTheDictionariesAndAreKept) {
  WriteHits(8);
  TRef<TTalladorHits> hits = ReadHits();
  ASSERT_EQ(hits->Count(), 8);
  TTalladorHit& hit = *hits->GetHit(4);  // FillHit(4): a query, no referer
  EXPECT_TRUE(hit.Source().empty());     // only the index was stored
  EXPECT_EQ(hit.GetSource(), "user4");
  EXPECT_EQ(hit.Source(), "user4");      // kept
  EXPECT_EQ(hit.GetDestination(), "host4.example");
  EXPECT_EQ(hit.GetResource(), "/p/4.html");
  EXPECT_EQ(hit.GetQuery(), "q=word4");
  EXPECT_EQ(hit.GetAgent(), "Agent/4");
  EXPECT_EQ(hit.GetMethod(), "GET");
  EXPECT_EQ(hit.GetSourceAddress(), 0x0A000004u);
  EXPECT_EQ(hit.SourceAddress(), 0u);  // not kept
  EXPECT_EQ(hit.GetDestinationAddress(), 0xC0A80004u);
  EXPECT_EQ(hit.DestinationAddress(), 0xC0A80004u);  // kept
  std::string text;
  hit.GetExtensionText(text);
  EXPECT_EQ(text, ".html");
  hit.GetKeywordText(text);
  EXPECT_EQ(text, "word4");
  EXPECT_EQ(hit.GetDomain(), "example");
  hit.GetURL(text);
  EXPECT_EQ(text, "http://host4.example/p/4.html");
}

TEST_F(TalladorHits, AnEmptyTextIsAskedForAgainAndStaysEmpty) {
  WriteHits(4);
  TRef<TTalladorHits> hits = ReadHits();
  TTalladorHit& hit = *hits->GetHit(0);  // FillHit(0): no source, no referer
  EXPECT_EQ(hit.GetReferer(), "");
  EXPECT_EQ(hit.GetSource(), "");
  // A text set since (as a later fetch would) is answered: empty is not kept.
  hit.SetSource("late");
  EXPECT_EQ(hit.GetSource(), "late");
  // A hit loaded again forgets what the last record fetched.
  TRef<THitStore> store = NewStore<THitStore>(false);
  store->SetDay(45000);
  store->Open();
  store->Rewind();
  store->ReadHit(hit);
  store->Close();
  EXPECT_TRUE(hit.Source().empty());
  EXPECT_EQ(hit.GetSource(), "");
}

TEST_F(TalladorHits, ACopyKeepsTheBindingAndAnUnboundHitAnswersItsFields) {
  WriteHits(2);
  TRef<TTalladorHits> hits = ReadHits();
  hits->GetHit(1)->SetStoragePath("/tmp/x.storage");
  TRef<TTalladorHit> copy(new TTalladorHit());
  copy->Assign(hits->GetHit(1));
  EXPECT_EQ(copy->Storage(), storage_.get());
  EXPECT_EQ(copy->StoragePath(), "/tmp/x.storage");
  EXPECT_EQ(copy->GetSource(), "user1");

  TRef<TTalladorHit> unbound(new TTalladorHit());
  unbound->Clear();
  unbound->SetSource("typed");
  EXPECT_EQ(unbound->GetSource(), "typed");
  EXPECT_EQ(unbound->GetDestination(), "");
}

TEST_F(TalladorHits, SortsCompareTheFetchedTextsAndClearForgetsContent) {
  WriteHits(12);
  TRef<TTalladorHits> hits = ReadHits();
  hits->SortByAgent();
  std::vector<std::string> agents;
  for (int32_t i = 0; i < hits->Count(); ++i) agents.emplace_back(hits->GetHit(i)->Agent());
  EXPECT_TRUE(std::is_sorted(agents.begin(), agents.end()));
  EXPECT_EQ(agents.front(), "Agent/0");
  hits->SortByResource();
  EXPECT_EQ(hits->GetHit(0)->Resource(), "/p/0.html");
  hits->SortByMethod();  // hits 0 and 10 are the two POSTs
  EXPECT_EQ(hits->GetHit(0)->Method(), "GET");
  EXPECT_EQ(hits->GetHit(11)->Method(), "POST");
  EXPECT_LT(hits->GetHit(10)->DateTime(), hits->GetHit(11)->DateTime());  // ties by date

  hits->SetHasContent(true);
  hits->Clear();
  EXPECT_EQ(hits->Count(), 0);
  EXPECT_FALSE(hits->HasContent());
}

// The analysis-side criteria test what the stored indexes name.
TEST_F(TalladorHits, CriteriaTestTheFetchedTexts) {
  WriteHits(8);
  TRef<TTalladorHits> hits = ReadHits();
  struct Case {
    TRef<TCriterion> criterion;
    const char* include;
    bool fifth;  // hit 5 passes too
  };
  const Case cases[] = {
      {MakeRef<TUsersCriterion>(), "user4", false},
      {MakeRef<TSitesCriterion>(), "host4.*", false},
      {MakeRef<TKeywordsCriterion>(), "word4", false},
      {MakeRef<TExtensionCriterion>(), ".html", true},
      {MakeRef<TQueriesCriterion>(), "q=word4", false},
      {MakeRef<TUserAddressesCriterion>(), "10.0.0.4", false},
      {MakeRef<TSiteAddressesCriterion>(), "192.168.0.4", false},
      {MakeRef<TSuffixDomainsCriterion>(), "example", true},
      {MakeRef<TWebsiteDomainsCriterion>(), "host4.example", false},
  };
  for (const Case& c : cases) {
    c.criterion->Includes().Add(c.include);
    c.criterion->Prepare();
    EXPECT_TRUE(c.criterion->Accepts(*hits->GetHit(4))) << c.criterion->ClassName();
    EXPECT_EQ(c.criterion->Accepts(*hits->GetHit(5)), c.fifth) << c.criterion->ClassName();
    c.criterion->Unprepare();
  }
}

}  // namespace
