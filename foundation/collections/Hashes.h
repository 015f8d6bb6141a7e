#pragma once

// THash, the named hash table of the dictionaries, summaries and filters: a
// TAdvHash of THashable items looked up by name ignoring ASCII case, with its
// own name hash (StringHashBase27) and a table of prime capacities. Both
// decide the bucket of every name and so the iteration order, which reaches
// stored orders: neither may change.
//
// Capacities: 1009 buckets to begin with; growth takes the first prime of
// the table not below 2 x capacity + 1 (1009 -> 2161 -> 7723 -> ...). Load
// factor and rehashing are TAdvHash's. Not locked: Find and Exists only read,
// so many threads may look names up at once while no thread changes the
// table; everything else is one thread at a time.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/persistence/AdvHashes.h"

// 0 for an empty text; otherwise the sum over the bytes c[i], i = 0, 1, ...,
// of ((U(c[i]) - 65) mod 256) x 27^i in 32 bits with wrap-around, where U folds
// "a".."z" to upper case. 'A' gives 0, 'B' 1, "ab" and "AB" 27.
uint32_t StringHashBase27(std::string_view text);

// A named item of a THash. Stored as "Name" (before the fields of
// descendants); the hash is recomputed on loading.
class THashable : public TAdvHashable {
  ADV_CLASS(THashable, TAdvHashable)

  THashable() = default;

  const std::string& Name() const { return name_; }
  // Sets the name and recomputes the hash code.
  void SetName(std::string_view name);

  // StringHashBase27 of the name. Final, as Equals: THash::Find looks items
  // up by name without calling them.
  void CalculateHashCode() final;
  // Equal hash codes and names equal ignoring case.
  bool Equals(const TAdvHashable* other) const final;
  void Define(TAdvFiler& filer) override;
  // The hash code and the name.
  void Assign(const TAdvObject* source) override;

 private:
  friend class THash;
  // SetName for a name whose hash code is known already.
  void SetNameCoded(std::string_view name, uint32_t hash_code) {
    name_.assign(name);
    SetHashCode(hash_code);
  }

  std::string name_;
};

class THash : public TAdvHash {
  ADV_CLASS(THash, TAdvHash)

  static constexpr std::array<uint32_t, 29> kPrimes = {
      5,         13,        29,        61,         127,       251,      503,      1009,
      2161,      3989,      7723,      17471,      35507,     76387,    154001,   298693,
      611957,    1299721,   2015179,   4256249,    8163049,   16313537, 32627093, 65254193,
      130508387, 261016883, 522033779, 1044067559, 2088135149};
  static constexpr uint32_t kInitialCapacity = kPrimes[7];

  // 1009 buckets.
  THash();

  // The class of the items; its instance serves as the search item, and
  // Force makes copies of it. THashable in the base.
  virtual const TAdvClassInfo& ItemClass() const { return THashable::ClassInfo(); }

  // Inserts `item` (taking over the caller's reference) without looking for
  // an item of the same name.
  void Add(THashable* item) { Insert(item); }
  // Refuses (and releases) an item that is not of ItemClass, so that a
  // stored table never fills with items of another kind: "Can only contain
  // objects descended from %s".
  void Insert(TAdvHashable* item) override;
  using TAdvHash::Insert;
  // The item with the name, or none; borrowed. Reads only (no search item),
  // so any number of threads may call it at once while the table is not
  // changed.
  THashable* Find(std::string_view name) const;
  // The item with the name; when there is none, a new item of ItemClass with
  // that name is inserted and answered. Borrowed.
  THashable* Force(std::string_view name);
  // The base Force, refusing a key that is not of ItemClass as Insert does
  // (Find relies on every stored item being a THashable).
  TAdvHashable* Force(const TAdvHashable* item) override;
  bool Exists(std::string_view name) const { return Find(name) != nullptr; }
  using TAdvHash::Exists;
  // Removes and releases the item with the name; raises "Item not found in
  // hash." when there is none.
  void Delete(std::string_view name);

  // The first prime of kPrimes not below 2 x Capacity + 1; raises "Unable to
  // expand table past 2088135149" (method "Expand") beyond the last.
  void GrowCapacity() override;
  // The first prime of kPrimes not below `wanted`, or 0 when none is.
  static uint32_t PrimeCapacity(uint64_t wanted);

 protected:
  // The search item, of ItemClass, named `name`; made on first use. Not for
  // concurrent use.
  THashable* Search(std::string_view name);

 private:
  // Raises "Can only contain objects descended from <ItemClass>" (method
  // `method`) for an item of another class.
  void CheckItemClass(const TAdvHashable* item, const char* method) const;
  // A new item of ItemClass; raises when that class is not a THashable.
  TRef<THashable> NewItem() const;
  // The item named `name` whose hash code is `hash_code`, or none.
  THashable* FindCoded(uint32_t hash_code, std::string_view name) const;

  TRef<THashable> search_;
};
