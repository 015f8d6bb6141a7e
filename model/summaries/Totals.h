#pragma once

// Totals: items that sum the bytes in, the bytes out and the download time
// of their hits besides counting them, and the collections of totals with
// their collection-wide sums. The overview rows they add and their table
// view come with the views.

#include <cstdint>

#include "model/hits/Hits.h"
#include "model/summaries/SummaryHashes.h"

struct TTotalSums;

class TTotal : public TSummary {
  ADV_CLASS(TTotal, TSummary)

  TTotal() = default;

  int64_t Incoming() const { return incoming_; }
  void SetIncoming(int64_t bytes) { incoming_ = bytes; }
  int64_t Outgoing() const { return outgoing_; }
  void SetOutgoing(int64_t bytes) { outgoing_ = bytes; }
  // Milliseconds.
  int64_t DownloadTime() const { return download_time_; }
  void SetDownloadTime(int64_t milliseconds) { download_time_ = milliseconds; }

  // 0 Incoming, 1 Outgoing, any other measure Transferred.
  int64_t GetBytes(int32_t measure) const;
  int64_t GetTransferred() const { return incoming_ + outgoing_; }

  // The hit, then its bytes in and out and its duration.
  TSummary* AddHit(THit& hit) override;
  // What AddHit counts, from the hit's stored block (block counting of a
  // collection whose items are plain totals).
  void CountBlock(const THitBlock& block) {
    SetHits(Hits() + 1);
    incoming_ += block.BytesIn;
    outgoing_ += block.BytesOut;
    download_time_ += block.Duration;
  }
  // What CountBlock counts for each of `sums.hits` hits, given summed.
  void CountSums(const TTotalSums& sums);
  void Reset() override;
  // Hits and the three sums added.
  void Merge(const TSummary& other) override;
  uint64_t GetCountedHits() const override { return Hits(); }
  void Assign(const TAdvObject* source) override;

 protected:
  // The sums of one hit; AddHit without the dispatch (the counting routines
  // of the collections call it on items they know to be totals).
  void CountHit(const THit& hit);

 private:
  int64_t incoming_ = 0;
  int64_t outgoing_ = 0;
  int64_t download_time_ = 0;
};

// The five sums over the items of any collection of totals.
struct TTotalSums {
  uint64_t hits = 0;
  int64_t incoming = 0;
  int64_t outgoing = 0;
  int64_t download_time = 0;

  int64_t Transferred() const { return incoming + outgoing; }
  // One more hit of the stored block.
  void AddBlock(const THitBlock& block) {
    ++hits;
    incoming += block.BytesIn;
    outgoing += block.BytesOut;
    download_time += block.Duration;
  }
  // Every item of `collection` (walked with First/More/Next) that is a total.
  static TTotalSums Of(TSummaries& collection);

  // Moves the four 32-bit sums of a compact entry (hits, incoming, outgoing,
  // download_time) into these and clears them: the compact tables keep 32-bit
  // sums and move an entry's here before a hit would carry one past 32 bits.
  template <class TCompactSums>
  void TakeFrom(TCompactSums& compact) {
    hits += compact.hits;
    incoming += compact.incoming;
    outgoing += compact.outgoing;
    download_time += compact.download_time;
    compact.hits = 0;
    compact.incoming = 0;
    compact.outgoing = 0;
    compact.download_time = 0;
  }
};

// The five collection-wide sums, over whatever the collection holds.
template <class Base>
class TWithTotalSums : public Base {
 public:
  uint64_t TotalHits() { return TTotalSums::Of(*this).hits; }
  int64_t TotalIncoming() { return TTotalSums::Of(*this).incoming; }
  int64_t TotalOutgoing() { return TTotalSums::Of(*this).outgoing; }
  int64_t TotalDownloadTime() { return TTotalSums::Of(*this).download_time; }
  int64_t TotalTransferred() { return TTotalSums::Of(*this).Transferred(); }

 protected:
  ~TWithTotalSums() override = default;
};

class TCustomTotals : public TWithTotalSums<TSummaries> {
  SUMMARIES_CLASS(TCustomTotals, TWithTotalSums<TSummaries>)

  TCustomTotals() = default;

  // The totals' overview rows (TotalViews.cpp).
  void AddOveralls(TOveralls& overalls) override;
  void AddPrimaries(TPrimaries& primaries) override;

 protected:
  ~TCustomTotals() override = default;
};

class TTotals : public TWithTotalSums<THashSummaries> {
  SUMMARIES_CLASS(TTotals, TWithTotalSums<THashSummaries>)

  TTotals() = default;

  static const TAdvClassInfo& ItemClass() { return TTotal::ClassInfo(); }

  // As TCustomTotals (TotalViews.cpp).
  void AddOveralls(TOveralls& overalls) override;
  void AddPrimaries(TPrimaries& primaries) override;

 protected:
  ~TTotals() override = default;
};
