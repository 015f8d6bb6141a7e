/*
 * Fills in the texts and addresses of a hit on demand from the tables of a storage, and sorts
 * lists of such hits by their texts. A bound hit carries table indexes; a text getter looks its
 * index up while the text is empty and keeps the result in the hit. Subject, domain and URL run
 * those getters first and then hand over to THit. The sorts load the texts in index order before
 * they compare.
 */
#include "model/hits/TalladorHits.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "foundation/support/AdvStrings.h"
#include "model/storage/Storages.h"

namespace {

// Hits keep unsigned indexes while the tables take signed ones, so 4294967295 arrives as -1.
int32_t AsIndex(uint32_t index) { return static_cast<int32_t>(index); }

}  // namespace

// --- TTalladorHit ---------------------------------------------------------------

std::string_view TTalladorHit::GetSource() {
  // An empty text stands for "not fetched yet", so an entry that is itself empty is looked up
  // again on every call. Without a storage the hit's own text is the answer.
  if (Source().empty() && storage_) SetSource(storage_->Sources()->Text(AsIndex(SourceIndex())));
  return Source();
}

std::string_view TTalladorHit::GetDestination() {
  if (Destination().empty() && storage_) {
    SetDestination(storage_->Destinations()->Text(AsIndex(DestinationIndex())));
  }
  return Destination();
}

std::string_view TTalladorHit::GetResource() {
  if (Resource().empty() && storage_) {
    // fetched_ is a scratch string shared with GetQuery; its content lasts only until the next
    // fetch of either text.
    storage_->Resources()->GetText(AsIndex(ResourceIndex()), fetched_);
    SetResource(fetched_);
  }
  return Resource();
}

std::string_view TTalladorHit::GetQuery() {
  if (Query().empty() && storage_) {
    storage_->Queries()->GetText(AsIndex(QueryIndex()), fetched_);
    SetQuery(fetched_);
  }
  return Query();
}

std::string_view TTalladorHit::GetAgent() {
  if (Agent().empty() && storage_) SetAgent(storage_->Agents()->Text(AsIndex(AgentIndex())));
  return Agent();
}

std::string_view TTalladorHit::GetReferer() {
  if (Referer().empty() && storage_) {
    SetReferer(storage_->Referers()->Text(AsIndex(RefererIndex())));
  }
  return Referer();
}

std::string_view TTalladorHit::GetMethod() {
  if (Method().empty() && storage_) {
    SetMethod(storage_->HTTPMethods()->Text(AsIndex(MethodIndex())));
  }
  return Method();
}

uint32_t TTalladorHit::GetSourceAddress() {
  // Answers straight from the table and leaves the hit's own address field as it was, unlike
  // GetDestinationAddress.
  if (!storage_) return SourceAddress();
  return storage_->SourceIP()->GetAddress(AsIndex(SourceAddressIndex()));
}

uint32_t TTalladorHit::GetDestinationAddress() {
  // There is no test for an address already filled in: a bound hit looks it up each time and
  // stores it, because GetURL needs the field set.
  if (storage_) {
    SetDestinationAddress(storage_->DestinationIP()->GetAddress(AsIndex(DestinationAddressIndex())));
  }
  return DestinationAddress();
}

void TTalladorHit::GetExtensionText(std::string& text) {
  // Extensions have a table and an index of their own, so a bound hit need not fetch its resource
  // first.
  if (!storage_) return THit::GetExtensionText(text);
  text.assign(storage_->Extensions()->Text(AsIndex(ExtensionIndex())));
}

void TTalladorHit::GetKeywordText(std::string& text) {
  if (!storage_) return THit::GetKeywordText(text);
  text.assign(storage_->Keywords()->Text(AsIndex(KeywordIndex())));
}

std::string_view TTalladorHit::GetSubject() {
  // Called for its effect only: it fills the resource before THit works out the subject.
  GetResource();
  return THit::GetSubject();
}

std::string TTalladorHit::GetDomain() {
  GetDestination();
  return THit::GetDomain();
}

void TTalladorHit::GetURL(std::string& text) {
  // The three calls fill the hit's fields before THit composes the address from them.
  GetResource();
  GetDestination();
  GetDestinationAddress();
  THit::GetURL(text);
}

void TTalladorHit::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  // An index has meaning only in the tables it points into, so the storage goes along with the
  // copied hit.
  if (const auto* other = dynamic_cast<const TTalladorHit*>(source)) {
    SetStorage(other->storage_);
    storage_path_ = other->storage_path_;
  }
}

// --- TTalladorHits --------------------------------------------------------------

void TTalladorHits::Clear() {
  inherited::Clear();
  has_content_ = false;
}

namespace {

int ThenByHitDate(int result, const THit* a, const THit* b) {
  return result != 0 ? result : THits::CompareByDate(a, b);
}

// The comparers sort hits whose texts are fetched as they are compared; a
// fetch fills a cache of the hit, not what the hit stands for.
int ByFetched(std::string_view (THit::*fetch)(), const THit* a, const THit* b) {
  // Filling the cache writes to the hit even though the comparer takes it as const, so the same
  // hits must not be compared on two threads at once.
  std::string_view x = (const_cast<THit*>(a)->*fetch)();
  std::string_view y = (const_cast<THit*>(b)->*fetch)();
  return ThenByHitDate(StringCompareInsensitive(x, y), a, b);
}

}  // namespace

int TTalladorHits::CompareBySource(const THit* a, const THit* b) {
  return ByFetched(&THit::GetSource, a, b);
}
int TTalladorHits::CompareByDestination(const THit* a, const THit* b) {
  return ByFetched(&THit::GetDestination, a, b);
}
int TTalladorHits::CompareByResource(const THit* a, const THit* b) {
  return ByFetched(&THit::GetResource, a, b);
}
int TTalladorHits::CompareByQuery(const THit* a, const THit* b) {
  return ByFetched(&THit::GetQuery, a, b);
}
int TTalladorHits::CompareByAgent(const THit* a, const THit* b) {
  return ByFetched(&THit::GetAgent, a, b);
}
int TTalladorHits::CompareByReferer(const THit* a, const THit* b) {
  return ByFetched(&THit::GetReferer, a, b);
}
int TTalladorHits::CompareByMethod(const THit* a, const THit* b) {
  return ByFetched(&THit::GetMethod, a, b);
}

void TTalladorHits::FetchInIndexOrder(uint32_t (THit::*index)() const,
                                      std::string_view (THit::*fetch)()) {
  // Holds borrowed pointers beside their indexes. Only this vector is sorted; the order of the
  // list itself does not change here.
  std::vector<std::pair<uint32_t, THit*>> order;
  order.reserve(static_cast<std::size_t>(Count()));
  for (int32_t i = 0; i < Count(); ++i) {
    THit* hit = THits::GetHit(i);
    order.emplace_back((hit->*index)(), hit);
  }
  // Looks at the index alone, as comparing whole pairs would bring pointer values into the order.
  // Indexes 9, 2, 9, 4 are fetched as 2, 4, 9, 9, so the table is read in one direction instead of
  // back and forth.
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  for (auto& [unused, hit] : order) (hit->*fetch)();
}

// The sorted result does not depend on the first step, since the comparer fetches what is empty;
// it only spares the table lookups in the random order of the comparisons.
void TTalladorHits::SortBySource() {
  FetchInIndexOrder(&THit::SourceIndex, &THit::GetSource);
  SortWith(&CompareBySource);
}
void TTalladorHits::SortByDestination() {
  FetchInIndexOrder(&THit::DestinationIndex, &THit::GetDestination);
  SortWith(&CompareByDestination);
}
void TTalladorHits::SortByResource() {
  FetchInIndexOrder(&THit::ResourceIndex, &THit::GetResource);
  SortWith(&CompareByResource);
}
void TTalladorHits::SortByQuery() {
  FetchInIndexOrder(&THit::QueryIndex, &THit::GetQuery);
  SortWith(&CompareByQuery);
}
void TTalladorHits::SortByAgent() {
  FetchInIndexOrder(&THit::AgentIndex, &THit::GetAgent);
  SortWith(&CompareByAgent);
}
void TTalladorHits::SortByReferer() {
  FetchInIndexOrder(&THit::RefererIndex, &THit::GetReferer);
  SortWith(&CompareByReferer);
}
void TTalladorHits::SortByMethod() {
  // Index and getter must belong to the same table, here as in the sorts above, or the fetches
  // lose their ascending order.
  FetchInIndexOrder(&THit::MethodIndex, &THit::GetMethod);
  SortWith(&CompareByMethod);
}
