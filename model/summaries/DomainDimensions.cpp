/*
 * Sorts hits and item names under domain keys and totals them per key. A merge empties the
 * collection, and if the class accepts the source, each source item goes to the target item that
 * the class's KeyOf picks. Suffixes can also be fed hits one by one. The Filter overloads turn one
 * item or a list of items into a filter that tests the same kind of key on hits.
 */
#include "model/summaries/DomainDimensions.h"

#include "foundation/support/AdvNetworks.h"
#include "model/selection/Domains.h"
#include "model/summaries/Overviews.h"

// ---- Keys of hits

std::string_view HitWebsiteDomain(THit& hit) { return WebsiteDomainOf(hit.GetDestination()); }
std::string_view HitSenderDomain(THit& hit) { return EmailDomainOf(hit.GetSource()); }
std::string_view HitRecipientDomain(THit& hit) { return EmailDomainOf(hit.GetDestination()); }

std::string HitSuffixOf(THit& hit) {
  // Called for its effect, not its result: it fetches the destination text that GetDomain works
  // from, so it has to come first.
  hit.GetDestination();
  return hit.GetDomain();
}

// ---- TDerivedTotals

void TDerivedTotals::MergeFrom(TSummaries& source) {
  // Resetting before the merge keeps a second merge from the same source from doubling the totals.
  Reset();
  if (AcceptsSource(source)) inherited::MergeFrom(source);
}

void TDerivedTotals::MergeItem(TSummary& item) { Force(KeyOf(item.Name()))->Merge(item); }

// ---- Website domains

std::string_view TWebsiteDomains::KeyOf(std::string_view name) const {
  return WebsiteDomainOf(name);
}

TRef<TFilter> TWebsiteDomains::Filter(const TSummary& item) {
  return NameFilterOf<TWebsiteDomainsFilter>(item);
}

TRef<TFilter> TWebsiteDomains::Filter(const TAdvList& items) {
  return NamesFilterOf<TWebsiteDomainsFilter>(items);
}

void TWebsiteDomains::AddPrimaries(TPrimaries& primaries) {
  AddDimensionPrimaries(*this, primaries, Dimension());
}

// ---- Domain suffixes

bool TSuffixes::AcceptsSource(const TSummaries& source) const {
  return source.ClassType().IsClassByName("TSites");
}

// The returned view points into key_, which the next call overwrites, so a caller must use one key
// before asking for another.
std::string_view TSuffixes::KeyOf(std::string_view name) const {
  key_ = GetTopLevelDomain(name);
  return key_;
}

// The lambda runs only when the destination's index has no item yet; later hits with the same
// stored destination skip the text work.
TSummary* TSuffixes::AddHit(THit& hit) {
  TSummary* item =
      ByIndex().Find(hit, hit.DestinationIndex(), [&] { return Force(HitSuffixOf(hit)); });
  return item->AddHit(hit);
}

// Unlike the other domain dimensions here, suffixes use one filter class for a single item and
// another for a list.
TRef<TFilter> TSuffixes::Filter(const TSummary& item) { return NameFilterOf<TSuffixFilter>(item); }

TRef<TFilter> TSuffixes::Filter(const TAdvList& items) {
  return NamesFilterOf<TSuffixesFilter>(items);
}

void TSuffixes::AddPrimaries(TPrimaries& primaries) {
  AddDimensionPrimaries(*this, primaries, Dimension());
}

// ---- Sender and recipient domains

std::string_view TSenderDomains::KeyOf(std::string_view name) const {
  return EmailDomainOf(name);
}

TRef<TFilter> TSenderDomains::Filter(const TSummary& item) {
  return NameFilterOf<TSenderDomainsFilter>(item);
}

TRef<TFilter> TSenderDomains::Filter(const TAdvList& items) {
  return NamesFilterOf<TSenderDomainsFilter>(items);
}

void TSenderDomains::AddPrimaries(TPrimaries& primaries) {
  AddDimensionPrimaries(*this, primaries, Dimension());
}

std::string_view TRecipientDomains::KeyOf(std::string_view name) const {
  return EmailDomainOf(name);
}

TRef<TFilter> TRecipientDomains::Filter(const TSummary& item) {
  return NameFilterOf<TRecipientDomainsFilter>(item);
}

TRef<TFilter> TRecipientDomains::Filter(const TAdvList& items) {
  return NamesFilterOf<TRecipientDomainsFilter>(items);
}

void TRecipientDomains::AddPrimaries(TPrimaries& primaries) {
  AddDimensionPrimaries(*this, primaries, Dimension());
}
