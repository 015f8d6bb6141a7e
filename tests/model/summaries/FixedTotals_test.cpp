/*
 * Counts hits in a collection that has one item for each entry of a fixed name table, here three
 * colours chosen by the hit's status. The items exist from construction and survive Reset, but
 * counting, iteration and printing pass over those without hits. A status outside the table is
 * counted by no item. The matching filter reads the same status, so it keeps the hits that the
 * chosen items counted.
 */
#include "model/summaries/FixedTotals.h"

#include <gtest/gtest.h>

#include <array>

#include "foundation/collections/AdvLists.h"
#include "model/hits/Hits.h"
#include "tests/model/summaries/SummaryPrinter.h"

namespace {

// The position is the code: Red is 0, Green 1 and Blue 2. Reordering the names changes which item
// a status counts in.
constexpr std::array<std::string_view, 3> kColours = {"Red", "Green", "Blue"};

class TTestColour : public TCodeTotal {
  ADV_CLASS(TTestColour, TCodeTotal)
  std::span<const std::string_view> CodeNames() const override { return kColours; }
};

class TTestColourFilter : public TCodeFilter {
  ADV_CLASS(TTestColourFilter, TCodeFilter)
  TTestColourFilter() : TCodeFilter(kColours) {}
  // This must read the same field as AddHit of the collection, or the filter would keep other hits
  // than its items counted.
  uint32_t HitCode(THit& hit) const override { return hit.Status(); }
};

// Hits by their status, read as a colour code.
class TTestColours : public TFixedTotals {
  SUMMARIES_CLASS(TTestColours, TFixedTotals)
  TTestColours() : TFixedTotals(TTestColour::ClassInfo()) {}
  static const TAdvClassInfo& ItemClass() { return TTestColour::ClassInfo(); }
  // Returns the item that counted the hit, which lets a caller compare the choice made here with
  // the filter's.
  TSummary* AddHit(THit& hit) override { return CountCode(hit.Status(), hit); }

 protected:
  TRef<TCodeFilter> NewCodeFilter() const override { return MakeRef<TTestColourFilter>(); }
};

TRef<TTestColours> FixedCounted(std::initializer_list<uint8_t> codes) {
  auto colours = MakeRef<TTestColours>();
  auto hit = MakeRef<THit>();
  for (uint8_t code : codes) {
    // One hit object serves for all codes, so it is cleared to keep values of the round before
    // from leaking into the next.
    hit->Clear();
    hit->SetStatus(code);
    hit->SetBytesIn(100);
    hit->SetBytesOut(10);
    hit->SetDuration(1);
    colours->AddHit(*hit);
  }
  return colours;
}

}  // namespace

TEST(FixedTotals, ItemsExistFromTheStartButOnlyThoseWithHitsShow) {
  auto colours = FixedCounted({});
  EXPECT_EQ(colours->CodeCount(), 3);
  EXPECT_EQ(colours->GetCount(), 0);
  EXPECT_FALSE(colours->HasItems());
  // Get finds an item without hits, although GetCount and HasItems leave it out.
  ASSERT_NE(colours->Get("GREEN"), nullptr);
  EXPECT_EQ(colours->Get("green")->Name(), "Green");
  EXPECT_EQ(static_cast<TCodeTotal*>(colours->Get("Blue"))->Code(), 2);

  colours = FixedCounted({2, 0, 2, 7, 200});  // 7 and 200: outside the table (a damaged store)
  EXPECT_EQ(colours->GetCount(), 2);
  // The rows are printed by name, Blue before Red, while First and Next go by code. The
  // collection's own hits stay 0 because AddHit counts only in the items.
  EXPECT_EQ(PrintSummary(*colours),
            "TestColours hits=0\n"
            "  Blue hits=2 in=200 out=20 time=2\n"
            "  Red hits=1 in=100 out=10 time=1\n");
  EXPECT_EQ(colours->Get("Green")->Hits(), 0u);
  EXPECT_EQ(colours->Get("Purple"), nullptr);
  // Force does not create an item here: the table is fixed, so an unknown name gives null and the
  // code count stays 3.
  EXPECT_EQ(colours->Force("Purple"), nullptr);
  EXPECT_EQ(colours->CodeCount(), 3);
  EXPECT_EQ(colours->ItemOfCode(3), nullptr);

  // Code order, skipping the empty item.
  colours->First();
  EXPECT_EQ(colours->Next()->Name(), "Red");
  EXPECT_TRUE(colours->More());
  EXPECT_EQ(colours->Next()->Name(), "Blue");
  EXPECT_FALSE(colours->More());
}

TEST(FixedTotals, ResetMergeAndCopyKeepTheTable) {
  auto colours = FixedCounted({0, 1});
  // The collection's own hits are set by hand, because counting leaves them at 0; the merge must
  // add them, 4 + 3 = 7, besides merging the items.
  colours->SetHits(4);
  auto other = FixedCounted({1, 2, 2});
  other->SetHits(3);
  // Items merge code by code: Red 1 + 0, Green 1 + 1, Blue 0 + 2.
  colours->Merge(*other);
  EXPECT_EQ(colours->Hits(), 7u);
  EXPECT_EQ(PrintSummary(*colours),
            "TestColours hits=7\n"
            "  Blue hits=2 in=200 out=20 time=2\n"
            "  Green hits=2 in=200 out=20 time=2\n"
            "  Red hits=1 in=100 out=10 time=1\n");

  TRef<TTestColours> copy(AdvClone(colours.get()));
  EXPECT_EQ(PrintSummary(*copy), PrintSummary(*colours));
  // The clone has items of its own, so counting in one collection does not change the other.
  EXPECT_NE(copy->ItemOfCode(0), colours->ItemOfCode(0));
  EXPECT_EQ(copy->ItemOfCode(2)->Code(), 2);

  // Reset sets the items to zero but does not remove them, so look-ups by name go on working.
  colours->Reset();
  EXPECT_EQ(colours->Hits(), 0u);
  EXPECT_EQ(colours->GetCount(), 0);
  EXPECT_EQ(colours->CodeCount(), 3);
  EXPECT_EQ(colours->Get("Blue")->Hits(), 0u);
}

TEST(FixedTotals, CodeItemsNameThemselvesAndCopyTheirCode) {
  auto item = MakeRef<TTestColour>();
  item->SetCode(1);
  EXPECT_EQ(item->Name(), "Green");
  // A code outside the table gives an empty name instead of reading past its end.
  item->SetCode(9);
  EXPECT_EQ(item->Name(), "");
  item->SetCode(2);
  item->SetHits(5);
  TRef<TTestColour> copy(AdvClone(item.get()));
  EXPECT_EQ(copy->Code(), 2);
  EXPECT_EQ(copy->Name(), "Blue");
  EXPECT_EQ(copy->Hits(), 5u);
}

TEST(FixedTotals, FilterKeepsExactlyTheHitsItsItemsCounted) {
  auto colours = FixedCounted({0, 1, 2, 2, 5});
  auto list = MakeRef<TAdvList>();
  list->Add(colours->Get("Red")->Link());
  list->Add(colours->Get("Blue")->Link());
  TRef<TFilter> one = colours->Filter(*colours->Get("Green"));
  TRef<TFilter> both = colours->Filter(*list);
  EXPECT_TRUE(one->Enabled());
  EXPECT_EQ(one->GetValueCount(), 1);
  EXPECT_EQ(one->GetValue(0), "Green");
  EXPECT_EQ(both->GetValueCount(), 2);
  EXPECT_EQ(both->GetValue(1), "Blue");
  // Two values have the indexes 0 and 1, so 2 is the first one refused.
  EXPECT_THROW(both->GetValue(2), EAdvanced);

  auto hit = MakeRef<THit>();
  for (uint8_t code : {0, 1, 2, 3, 200}) {
    SCOPED_TRACE(static_cast<int>(code));
    hit->Clear();
    hit->SetStatus(code);
    // A new collection for each code makes the returned item depend on this hit alone. For 3 and
    // 200 there is no such item, and both filters must refuse the hit.
    auto fresh = MakeRef<TTestColours>();
    TSummary* counted_by = fresh->AddHit(*hit);
    EXPECT_EQ(one->Accepts(*hit), counted_by == fresh->Get("Green"));
    EXPECT_EQ(both->Accepts(*hit), counted_by && counted_by != fresh->Get("Green"));
  }

  // Copies keep the flags (each worker runs its own); the flags are not
  // stored, only Enabled.
  TRef<TFilter> copy(one->CloneFilter());
  // The loop left the status at 200, so it is set to Green's code, which the cloned filter keeps.
  hit->SetStatus(1);
  EXPECT_TRUE(copy->Accepts(*hit));
  // Clearing drops the chosen codes, and a filter with none chosen accepts no hit, not all of
  // them.
  copy->Clear();
  EXPECT_FALSE(copy->Accepts(*hit));
  EXPECT_EQ(copy->GetValueCount(), 0);
}
