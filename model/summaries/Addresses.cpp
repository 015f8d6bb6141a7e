/*
 * Keeps network addresses as summaries that carry a number beside their name, and filters and
 * sorts them by it. Setting the name parses the number, which the view then compares. The source
 * and destination collections build their filters by parsing the item's name again, so they need
 * no TAddress.
 */
#include "model/summaries/Addresses.h"

#include "foundation/support/AdvNetworks.h"

// ---- TAddress

void TAddress::SetName(std::string_view name) {
  inherited::SetName(name);
  address_ = StringToIP(name);
}

void TAddress::Merge(const TSummary& other) { MergeTimes(other, false); }

void TAddress::MergeMember(const TSummary& other) {
  Merge(other);
  UniteTimes(other);
  SetTimeState(0);
}

void TAddress::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  if (const auto* other = AdvCast<const TAddress>(source)) address_ = other->address_;
}

// ---- The collections

namespace {

// The item's numeric address, as the filters hold it.
int32_t AddressKey(const TSummary& item) {
  // The cast keeps the low 32 bits: 4294967295 becomes -1.
  return static_cast<int32_t>(StringToIP(item.GetName()));
}

}  // namespace

// True for no items, or for a single TAddress whose number is 0; two or more items give false
// whatever they hold.
bool HoldsOnlyEmptyAddress(const THashSummaries& collection) {
  if (collection.GetCount() != 1) return collection.GetCount() == 0;
  // Through the table, not the collection's cursor, which a caller may be
  // walking.
  bool empty = false;
  const_cast<THashSummaries&>(collection).Items().ForEach([&empty](const TAdvHashable* item) {
    const auto* address = AdvCast<const TAddress>(item);
    empty = address && address->Address() == 0;
  });
  return empty;
}

TRef<TFilter> TSourceAddresses::Filter(const TSummary& item) {
  return NumberFilterOf<TSourceAddressFilter>(item, AddressKey);
}

TRef<TFilter> TSourceAddresses::Filter(const TAdvList& items) {
  return NumbersFilterOf<TSourceAddressesFilter>(items, AddressKey);
}

TRef<TFilter> TDestinationAddresses::Filter(const TSummary& item) {
  return NumberFilterOf<TDestinationAddressFilter>(item, AddressKey);
}

TRef<TFilter> TDestinationAddresses::Filter(const TAdvList& items) {
  return NumbersFilterOf<TDestinationAddressesFilter>(items, AddressKey);
}

// ---- TAddressView

int32_t TAddressView::CompareKey(const TSummary& a, const TSummary& b) const {
  const auto* x = AdvCast<const TAddress>(&a);
  const auto* y = AdvCast<const TAddress>(&b);
  if (!x || !y) return inherited::CompareKey(a, b);
  // Equal numbers fall back to the inherited order. Others compare as numbers, not text: 9 comes
  // before 10. Comparing instead of subtracting avoids wrap-around.
  if (x->Address() == y->Address()) return inherited::CompareKey(a, b);
  return x->Address() < y->Address() ? -1 : 1;
}
