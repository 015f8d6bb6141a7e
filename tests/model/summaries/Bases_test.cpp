/*
 * Counts hits by a number and checks that this number, not the shown name, tells items apart when
 * they are compared, merged and copied. TTestCodes is the sample collection: its AddHit makes a
 * 16-bit key of the status code, gets the item for it from Force and lets that item count the hit.
 */
#include "model/summaries/Bases.h"

#include <gtest/gtest.h>

#include "tests/model/summaries/SummaryPrinter.h"
#include "tests/model/summaries/SummaryTesting.h"

namespace {

// Status codes, named by their number when first counted.
class TTestCodes : public TBases {
  SUMMARIES_CLASS(TTestCodes, TBases)

  TSummary* AddHit(THit& hit) override {
    // The cast wraps a negative code: -1 is counted as 65535.
    const auto code = static_cast<uint16_t>(hit.StatusCode());
    TBase* item = Force(code);
    if (item->Name().empty()) item->SetName(std::to_string(code));
    return item->AddHit(hit);
  }
};

TRef<TTestCodes> Counted(std::initializer_list<int16_t> codes) {
  auto counted = MakeRef<TTestCodes>();
  auto hit = MakeRef<THit>();
  for (int16_t code : codes) {
    FillHit(*hit, {"u", "s", 0, 100, 10, 1, 1});
    hit->SetStatusCode(code);
    counted->AddHit(*hit);
  }
  return counted;
}

}  // namespace

TEST(Bases, ItemsAreKeyedByValueNotName) {
  TRef<TBase> a = TBase::Create(TBase::ClassInfo(), 404);
  TRef<TBase> b = TBase::Create(TBase::ClassInfo(), 404);
  a->SetName("Not found");
  b->SetName("404");
  EXPECT_TRUE(a->Equals(b.get()));
  EXPECT_EQ(a->Value(), 404u);
  a->SetHits(2);
  b->SetHits(3);
  // Merging adds 3 hits to 2 although the names differ; the item keeps its own name, as the copy
  // shows.
  a->Merge(*b);
  EXPECT_EQ(a->Hits(), 5u);
  TRef<TBase> copy(AdvClone(a.get()));
  EXPECT_EQ(copy->Value(), 404u);
  EXPECT_EQ(copy->Name(), "Not found");
}

TEST(Bases, CountsAndMergesByValue) {
  TRef<TTestCodes> root = Counted({200, 404, 200, -1});
  EXPECT_EQ(&root->Class().ItemClass(), &TTotal::ClassInfo());
  EXPECT_EQ(root->Get(65535)->Hits(), 1u);  // read as an unsigned 16-bit code
  EXPECT_EQ(root->Get(500), nullptr);
  root->Merge(*Counted({404, 500}));
  EXPECT_EQ(PrintSummary(*root),
            "TestCodes hits=0\n"
            "  200 hits=2 in=200 out=20 time=2\n"
            "  404 hits=2 in=200 out=20 time=2\n"
            "  500 hits=1 in=100 out=10 time=1\n"
            "  65535 hits=1 in=100 out=10 time=1\n");
  // Four hits from the first set and two from the merged one.
  EXPECT_EQ(root->TotalHits(), 6u);
  TRef<TTestCodes> copy(AdvClone(root.get()));
  EXPECT_EQ(PrintSummary(*copy), PrintSummary(*root));
  // The copy has items of its own, so resetting the original cannot empty it.
  EXPECT_NE(copy->Get(200), root->Get(200));
  root->Reset();
  EXPECT_EQ(root->GetCount(), 0);
}
