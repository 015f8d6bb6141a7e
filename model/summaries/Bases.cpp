/*
 * Totals are kept in a hash keyed by a 32-bit value and walked by one cursor that the collection
 * owns. The hash is made on first use, and readers and merges settle a descendant's separately
 * held counts into it before they touch the items.
 */
#include "model/summaries/Bases.h"

// ---- TBase

TRef<TBase> TBase::Create(const TAdvClassInfo& base_class, uint32_t value) {
  TRef<TAdvObject> made(base_class.CreateInstance());
  auto* base = AdvCast<TBase>(made.get());
  if (!base) throw ESummaries("Create", std::string("Class ") + base_class.name + " is not a TBase");
  // The cast pointer takes over the reference that made gives up, so the count stays right; a
  // wrong class throws while made still owns the object and frees it.
  made.release();
  TRef<TBase> item(base);
  item->SetValue(value);
  return item;
}

// ---- TBaseHash

TBaseHash::TBaseHash(const TAdvClassInfo& base_class) : TSummaryHashBase(base_class) {
  if (!IsA<TBase>(&Probe())) {
    Error("Create", std::string("Item class ") + base_class.name + " is not a TBase");
  }
}

TBase* TBaseHash::Force(uint32_t value) {
  if (Count() >= Threshold()) Rehash();
  if (TBase* present = Get(value)) return present;
  // The hash's own probe takes the value and a copy of it is inserted; no name is set here.
  static_cast<TBase&>(Probe()).SetValue(value);
  return static_cast<TBase*>(InsertProbeCopy());
}

// ---- TBases

TBases::TBases() : cursor_(MakeRef<TSummaryIterator>()) {}

TBaseHash& TBases::Items() {
  Settle();
  if (!items_) [[unlikely]] {
    // Made here and not in the constructor, where the virtual ItemBaseClass would not yet reach a
    // descendant's override.
    items_ = MakeRef<TBaseHash>(ItemBaseClass());
    cursor_->SetHash(items_.get());
  }
  return *items_;
}

void TBases::First() {
  Items();
  cursor_->First();
}

TSummary* TBases::Next() {
  TSummary* current = cursor_->CurrentSummary();
  cursor_->Next();
  return current;
}

void TBases::Reset() {
  inherited::Reset();
  if (items_) items_->Clear();
}

void TBases::Merge(const TSummary& other) {
  TSummary::Merge(other);
  const auto* source = AdvCast<const TBases>(&other);
  if (!source || source == this) return;
  source->Settle();
  if (!source->items_) return;
  TBaseHash& items = Items();
  // If the source holds 80 and 404 and this collection only 80, the two 80s merge and 404 arrives
  // as a copy.
  source->items_->ForEach([&items](const TAdvHashable* entry) {
    const auto& item = static_cast<const TBase&>(*entry);
    if (TBase* present = items.Get(item.Value())) {
      present->Merge(item);
    } else {
      items.InsertCopy(item);
    }
  });
}

void TBases::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = AdvCast<const TBases>(source);
  if (!other) throw EAdvAssign(this, source);
  other->Settle();
  TBaseHash& items = Items();
  items.Clear();
  if (other->items_) {
    other->items_->ForEach(
        [&items](const TAdvHashable* item) { items.InsertCopy(static_cast<const TSummary&>(*item)); });
  }
}
