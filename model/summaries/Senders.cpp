/*
 * Supplies the report rows, item filters and mail links for summaries of mail by sender and by
 * recipient. Both collections build their overview through AddMessageOveralls, and their filters
 * compare the text that HitSender or HitRecipient takes from a hit.
 */
#include "model/summaries/Senders.h"

#include "model/summaries/Users.h"
#include "model/summaries/Overviews.h"
#include "model/summaries/TotalViews.h"

// The first row counts the collection's items; the others come from one set of sums over them,
// with the hit total shown as messages.
void AddMessageOveralls(TSummaries& collection, TOveralls& overalls) {
  const TTotalSums sums = TTotalSums::Of(collection);
  overalls.Add("Number of %s", 7, collection.GetCount());
  overalls.Add("Total messages", 4, static_cast<int64_t>(sums.hits));
  overalls.Add("Total size received", 2, sums.incoming);
  overalls.Add("Total size sent", 2, sums.outgoing);
  overalls.Add("Total download time", 3, sums.download_time);
}

// These two are template arguments of the filter classes, so their signature must fit
// TKeyedTextFilter.
std::string_view HitSender(THit& hit) { return hit.GetSource(); }
std::string_view HitRecipient(THit& hit) { return hit.GetDestination(); }

// ---- Senders

std::string TSender::GetFullText() const { return MailtoText(Name()); }

// The lookup goes by source index. The callback that finds or makes the item by its text serves an
// index that has no item yet, and the item found then counts the hit itself.
TSummary* TSenders::AddHit(THit& hit) {
  return ByIndex().Find(hit, hit.SourceIndex(), [&] { return Force(hit.GetSource()); })->AddHit(hit);
}

TRef<TFilter> TSenders::Filter(const TSummary& item) { return NameFilterOf<TSenderFilter>(item); }

TRef<TFilter> TSenders::Filter(const TAdvList& items) {
  return NamesFilterOf<TSendersFilter>(items);
}

void TSenders::AddOveralls(TOveralls& overalls) { AddMessageOveralls(*this, overalls); }

void TSenders::AddPrimaries(TPrimaries& primaries) {
  AddDimensionPrimaries(*this, primaries, Dimension());
}

// ---- Recipients

std::string TRecipient::GetFullText() const { return MailtoText(Name()); }

TRef<TFilter> TRecipients::Filter(const TSummary& item) {
  return NameFilterOf<TRecipientFilter>(item);
}

TRef<TFilter> TRecipients::Filter(const TAdvList& items) {
  return NamesFilterOf<TRecipientsFilter>(items);
}

void TRecipients::AddOveralls(TOveralls& overalls) { AddMessageOveralls(*this, overalls); }

void TRecipients::AddPrimaries(TPrimaries& primaries) {
  AddDimensionPrimaries(*this, primaries, Dimension());
}
