#pragma once

// Totals keyed by a 32-bit value rather than a name (ports, status codes):
// the value is the item's hash code, and the name, which dimensions set from
// the value, takes no part in the key.

#include <cstdint>

#include "model/summaries/SummaryHashes.h"
#include "model/summaries/Totals.h"

class TBase : public TTotal {
  ADV_CLASS(TBase, TTotal)

  TBase() = default;

  // A new item of `base_class` (a TBase class) with the value: the virtual
  // constructor. The caller owns it.
  static TRef<TBase> Create(const TAdvClassInfo& base_class, uint32_t value);

  uint32_t Value() const { return HashCode(); }
  virtual void SetValue(uint32_t value) { SetHashCode(value); }

  // The hash code is the value, whatever the name.
  void CalculateHashCode() override {}
  // Equal values; names are not compared.
  bool Equals(const TAdvHashable* other) const override {
    return other && other->HashCode() == HashCode();
  }
};

// Items of a TBase class keyed by value.
class TBaseHash : public TSummaryHashBase {
  ADV_CLASS(TBaseHash, TSummaryHashBase)

  // `base_class` must be a TBase class.
  explicit TBaseHash(const TAdvClassInfo& base_class);

  // The item of that value, made when missing. Borrowed.
  TBase* Force(uint32_t value);
  // The item of that value, or none. Borrowed.
  TBase* Get(uint32_t value) const { return static_cast<TBase*>(FindCode(value)); }
  using TAdvHash::Force;
  using TAdvHash::Get;
};

class TBases : public TCustomTotals {
  SUMMARIES_CLASS(TBases, TCustomTotals)

  TBases();

  // Views and groups make plain totals; the items are of BaseClass.
  static const TAdvClassInfo& ItemClass() { return TTotal::ClassInfo(); }
  static const TAdvClassInfo& BaseClass() { return TBase::ClassInfo(); }
  // This collection's BaseClass; a descendant that declares its own
  // BaseClass overrides this to answer it.
  virtual const TAdvClassInfo& ItemBaseClass() const { return BaseClass(); }

  // The items (made on first use), with every count held apart settled.
  TBaseHash& Items();
  // The item of that value, made when missing. Borrowed.
  TBase* Force(uint32_t value) { return Items().Force(value); }
  // The item of that value, or none. Borrowed.
  TBase* Get(uint32_t value) { return Items().Get(value); }
  using TSummaries::Force;
  using TSummaries::Get;

  void First() override;
  TSummary* Next() override;
  bool More() const override { return cursor_->More(); }
  int32_t GetCount() const override {
    Settle();
    return items_ ? items_->Count() : 0;
  }

  // Hits := 0 and every item released.
  void Reset() override;
  // Hits added; each item of the other collection merged into the item of
  // the same value here, or a copy of it inserted.
  void Merge(const TSummary& other) override;
  // TSummaries' fields and a copy of every item.
  void Assign(const TAdvObject* source) override;

 protected:
  ~TBases() override = default;

  // A descendant that counts hits apart from the items while a run feeds it
  // moves those counts into the items here (through Items); every access to
  // the items comes here first, so no reader sees an item short of a count.
  virtual void SettleCounts() {}

 private:
  // Counts held apart are part of the collection's value, so settling them
  // is allowed from the const readers too.
  void Settle() const { const_cast<TBases*>(this)->SettleCounts(); }

  TRef<TBaseHash> items_;
  TRef<TSummaryIterator> cursor_;
};
