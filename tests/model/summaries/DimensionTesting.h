#pragma once

// Checks shared by the dimension tests: a dimension's filter pair keeps
// exactly the hits its items counted, and a keyed pair gives the key as the
// hit text; and a recorder of the most-active rows a collection adds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/collections/AdvLists.h"
#include "foundation/objects/AsciiCase.h"
#include "model/hits/Hits.h"
#include "model/selection/Filters.h"
#include "model/summaries/Overviews.h"
#include "model/summaries/Summaries.h"

// Feeds `hits` to a new `Collection`; then, for each item, Filter(item)
// must accept a hit exactly when that item counted it, and Filter(list) of
// every item but the first exactly when one of them did. A filter with hit
// text gives the counting item's name (ignoring case) for each hit it keeps.
template <class Collection>
void ExpectFiltersKeepWhatTheItemsCounted(const std::vector<TRef<THit>>& hits) {
  auto collection = MakeRef<Collection>();
  std::vector<const TSummary*> counted_by;
  for (const TRef<THit>& hit : hits) counted_by.push_back(collection->AddHit(*hit));
  collection->Complete();

  auto others = MakeRef<TAdvList>();
  std::vector<const TSummary*> items;
  collection->First();
  while (collection->More()) {
    TSummary* item = collection->Next();
    if (!items.empty()) others->Add(item->Link());
    items.push_back(item);
  }
  ASSERT_GE(items.size(), 2u) << "the hits must reach two items at least";

  auto check = [&](TFilter& filter, auto&& keeps) {
    filter.Prepare();
    for (std::size_t i = 0; i < hits.size(); ++i) {
      SCOPED_TRACE("hit " + std::to_string(i));
      const bool kept = filter.Accepts(*hits[i]);
      EXPECT_EQ(kept, keeps(counted_by[i]));
      if (kept && filter.HasHitText()) {
        std::string text;
        filter.GetHitText(*hits[i], text);
        EXPECT_TRUE(AsciiEqualsIgnoreCase(text, counted_by[i]->Name())) << text;
      }
    }
    filter.Unprepare();
  };
  for (const TSummary* item : items) {
    SCOPED_TRACE(item->Name());
    TRef<TFilter> one = collection->Filter(*item);
    EXPECT_TRUE(one->Enabled());
    check(*one, [item](const TSummary* counter) { return counter == item; });
  }
  TRef<TFilter> list = collection->Filter(*others);
  check(*list, [&items](const TSummary* counter) { return counter && counter != items[0]; });
}

// Records the most-active rows added, whatever the metrics show.
class TRecordedPrimaries : public TPrimaries {
  ADV_CLASS(TRecordedPrimaries, TPrimaries)

  std::vector<std::string> Rows;

  void Add(TItemCompare /*compare*/, std::string_view caption, uint8_t kind,
           int64_t /*value*/) override {
    Rows.push_back(std::string(caption) + " (" + std::to_string(kind) + ")");
  }
};

// A hit of the protocol and status with the bytes and duration.
inline TRef<THit> MakeTestHit(uint8_t protocol, uint8_t status, uint32_t bytes_in = 0,
                              uint32_t bytes_out = 0) {
  auto hit = MakeRef<THit>();
  hit->SetProtocol(protocol);
  hit->SetStatus(status);
  hit->SetBytesIn(bytes_in);
  hit->SetBytesOut(bytes_out);
  hit->SetDuration(1);
  return hit;
}
