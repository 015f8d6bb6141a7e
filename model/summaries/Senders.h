#pragma once

// The senders and recipients of mail: TSenders counts messages by the hit's
// Source, TRecipients by its Destination (as an index into the storage's
// "_Destinations" dictionary, like sites). Both show the same overview and
// most-active rows, over messages rather than hits.

#include <cstdint>

#include "model/hits/Hits.h"
#include "model/selection/ValueFilters.h"
#include "model/summaries/DimensionFilters.h"
#include "model/summaries/DimensionTable.h"
#include "model/summaries/DictionaryDimension.h"
#include "model/summaries/FiniteSummaries.h"
#include "model/summaries/StoredIndexItems.h"

// The overview rows of senders and recipients: number, messages, sizes
// received and sent, download time.
void AddMessageOveralls(TSummaries& collection, TOveralls& overalls);

// The texts the sender and recipient filters test: the hit's Source and
// Destination, fetched when the hit holds indexes.
std::string_view HitSender(THit& hit);
std::string_view HitRecipient(THit& hit);

class TSender : public TTotal {
  ADV_CLASS(TSender, TTotal)

  TSender() = default;

  // "mailto:" and the name when it holds "@".
  std::string GetFullText() const override;
};

// A stored hit's sender is known by its Source index.
using TSendersBase = TCountedByStoredIndex<TTotals>;
class TSenders : public TSendersBase {
  DIMENSION_CLASS(TSenders, TSendersBase)

  TSenders() = default;

  static const TAdvClassInfo& ItemClass() { return TSender::ClassInfo(); }

  // The item of the hit's Source (found by its stored index after the
  // index's first hit).
  TSummary* AddHit(THit& hit) override;
  TRef<TFilter> Filter(const TSummary& item) override;
  TRef<TFilter> Filter(const TAdvList& items) override;
  void AddOveralls(TOveralls& overalls) override;
  void AddPrimaries(TPrimaries& primaries) override;

 protected:
  ~TSenders() override = default;
};

using TSenderFilterBase = TKeyedTextFilter<TNameFilter, HitSender>;
class TSenderFilter : public TSenderFilterBase {
  ADV_CLASS(TSenderFilter, TSenderFilterBase)
};

using TSendersFilterBase = TKeyedTextFilter<TNamesFilter, HitSender>;
class TSendersFilter : public TSendersFilterBase {
  ADV_CLASS(TSendersFilter, TSendersFilterBase)
};

class TRecipient : public TFiniteSummary {
  ADV_CLASS(TRecipient, TFiniteSummary)

  TRecipient() = default;

  // "mailto:" and the name when it holds "@".
  std::string GetFullText() const override;
};

// Dense over "_Destinations", like sites.
using TRecipientsBase =
    TDictionaryDimension<TFiniteSummaries, &TStorage::Destinations, &THit::DestinationIndex>;

class TRecipients : public TRecipientsBase {
  DIMENSION_CLASS(TRecipients, TRecipientsBase)

  TRecipients() = default;

  static const TAdvClassInfo& ItemClass() { return TRecipient::ClassInfo(); }

  TRef<TFilter> Filter(const TSummary& item) override;
  TRef<TFilter> Filter(const TAdvList& items) override;
  void AddOveralls(TOveralls& overalls) override;
  void AddPrimaries(TPrimaries& primaries) override;

 protected:
  ~TRecipients() override = default;
};

using TRecipientFilterBase = TKeyedTextFilter<TNameFilter, HitRecipient>;
class TRecipientFilter : public TRecipientFilterBase {
  ADV_CLASS(TRecipientFilter, TRecipientFilterBase)
};

using TRecipientsFilterBase = TKeyedTextFilter<TNamesFilter, HitRecipient>;
class TRecipientsFilter : public TRecipientsFilterBase {
  ADV_CLASS(TRecipientsFilter, TRecipientsFilterBase)
};
