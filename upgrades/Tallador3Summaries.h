#pragma once

// The analysis tree of a version-3 data file. It is read to reach the hits
// and the log sources behind it and then freed; the analysis operations of
// version 3 are never run here. Stored forms (tagged; keys not stored):
//
//   summary     := name string, hits u32, two i64 totals
//   drilldown   := summary, object "TRange" ( "Count" i32, "Integers" binary
//                  of Count (first, last) u32 pairs, "Last" u32 )
//   collection  := Begin "Load" real { Begin object End } End
//   level       := summary, active set (2 bytes), two enumerated values,
//                  14 collection objects ("TDrilldowns" for a drilldown level,
//                  else "TSummaries")

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/collections/AdvItems.h"
#include "foundation/collections/AdvLists.h"
#include "foundation/persistence/AdvPersistents.h"
#include "upgrades/Tallador3Classes.h"

namespace Tallador3Upgrades {

// A 32-bit hash code: of a text, the sum of w * ((upper-cased code - 65)
// mod 256), w starting at 1 and multiplied by 27 per further character.
class THashable : public TAdvPersistent {
  TALLADOR3_CLASS(THashable, TAdvPersistent)

  THashable() = default;

  uint32_t HashCode() const { return hash_code_; }
  void SetHashCode(uint32_t code) { hash_code_ = code; }
  void SetHashFromText(std::string_view text);
  // Equal to `key` (same class, same contents); nothing equals in the base.
  virtual bool Equals(const THashable& /*key*/) const { return false; }

 private:
  uint32_t hash_code_ = 0;
};

// A chained hash table of hashables, owned. Capacity 1009 and load factor
// 0.85 to begin with; grows along a table of primes, up to 16,313,537
// buckets ("Unable to rehash table past %d"). The stored "Load" replaces the
// load factor, except a value outside (0, 1], which would make a few
// entries rehash to the largest table: 0.85 is kept then; a positive one
// below 0.25 is taken as 0.25, so the buckets stay within four per entry.
class THashTable : public TAdvPersistent {
  TALLADOR3_CLASS(THashTable, TAdvPersistent)

  THashTable();
  ~THashTable() override;

  static constexpr int32_t kFirstCapacity = 1009;
  static constexpr double kDefaultLoad = 0.85;
  static constexpr double kLeastLoad = 0.25;
  static constexpr int32_t kLargestCapacity = 16313537;

  int32_t Count() const { return count_; }
  int32_t Capacity() const { return static_cast<int32_t>(buckets_.size()); }
  double LoadFactor() const { return load_; }
  // The class entries are made of on reading.
  virtual const TAdvClassInfo& ItemClass() const { return THashable::ClassInfo(); }

  // Takes over the caller's reference.
  void Add(THashable* item);
  // The item equal to `key`, or none (borrowed).
  THashable* Find(const THashable& key) const;
  // Every item, in no particular order (borrowed).
  std::vector<THashable*> Items() const;
  void Clear();

  void Load(TAdvFiler& filer) override;
  void Save(TAdvFiler& filer) override;

 private:
  struct TEntry;
  void Rehash();
  void Insert(TEntry* entry);

  std::vector<TEntry*> buckets_;
  int32_t count_ = 0;
  int32_t threshold_ = 0;
  double load_ = kDefaultLoad;
};

// One summary entry; two are equal when their names are (case ignored).
class TSummary : public THashable {
  TALLADOR3_CLASS(TSummary, THashable)

  TSummary() = default;

  const std::string& Name() const { return name_; }
  void SetName(std::string_view name);
  uint32_t Hits() const { return hits_; }
  void SetHits(uint32_t hits) { hits_ = hits; }
  int64_t First() const { return first_; }
  int64_t Second() const { return second_; }
  void SetTotals(int64_t first, int64_t second) {
    first_ = first;
    second_ = second;
  }
  // Counts and totals back to zero.
  virtual void Reset();

  bool Equals(const THashable& key) const override;
  void Define(TAdvFiler& filer) override;

 private:
  std::string name_;
  uint32_t hits_ = 0;
  int64_t first_ = 0;
  int64_t second_ = 0;
};

// Sorted runs of hit-record numbers.
class TRange : public TAdvPersistent {
  TALLADOR3_CLASS(TRange, TAdvPersistent)

  TRange() = default;

  struct TRun {
    uint32_t first;
    uint32_t last;
  };
  const std::vector<TRun>& Runs() const { return runs_; }
  // One past the number added last; 0xFFFFFFFF when empty.
  uint32_t Last() const { return last_; }
  // Extends the last run when `number` follows it, else starts a run.
  void AddNumber(uint32_t number);
  void Clear();

  // "Count" must equal the binary's length in pairs.
  void Define(TAdvFiler& filer) override;

 private:
  std::vector<TRun> runs_;
  uint32_t last_ = 0xFFFFFFFF;
};

class TDrilldown : public TSummary {
  TALLADOR3_CLASS(TDrilldown, TSummary)

  TDrilldown();
  TRange& Range() const { return *range_; }
  void Define(TAdvFiler& filer) override;

 private:
  TRef<TRange> range_;
};

// A summary collection, with its collection number (0..13).
class TSummaries : public THashTable {
  TALLADOR3_CLASS(TSummaries, THashTable)

  TSummaries() = default;
  const TAdvClassInfo& ItemClass() const override { return TSummary::ClassInfo(); }
  int32_t Number() const { return number_; }
  void SetNumber(int32_t number) { number_ = number; }

 private:
  int32_t number_ = 0;
};

class TDrilldowns : public TSummaries {
  TALLADOR3_CLASS(TDrilldowns, TSummaries)

  TDrilldowns() = default;
  const TAdvClassInfo& ItemClass() const override { return TDrilldown::ClassInfo(); }
};

// A summary with its fourteen collections, in the order Overview,
// Departments, Users, Profiles, Sites, Resources, Files, Protocols, Months,
// Weeks, Dates, Days, Hours, Individual Hits.
class TSummaryLevel : public TSummary {
  TALLADOR3_CLASS(TSummaryLevel, TSummary)

  static constexpr int32_t kCollections = 14;

  TSummaryLevel();

  TSummaries& Collection(int32_t number) const { return *collections_[number]; }
  uint16_t ActiveSet() const { return active_set_; }
  // Sets the bits and rebuilds the active list.
  void SetActiveSet(uint16_t set);
  // The collections whose bit is set, in collection order (borrowed).
  const std::vector<TSummaries*>& Active() const { return active_; }
  uint8_t FirstKind() const { return first_kind_; }
  void SetFirstKind(uint8_t kind) { first_kind_ = kind; }
  uint8_t SecondKind() const { return second_kind_; }

  // Counts zero, every collection emptied.
  void Reset() override;
  void Define(TAdvFiler& filer) override;
  void Load(TAdvFiler& filer) override;

 protected:
  // The class the collections are made of.
  virtual const TAdvClassInfo& CollectionClass() const { return TSummaries::ClassInfo(); }
  // Makes the collections; called by the constructors of the final class.
  void MakeCollections();

 private:
  std::vector<TRef<TSummaries>> collections_;
  std::vector<TSummaries*> active_;
  uint16_t active_set_ = 0;
  uint8_t first_kind_ = 0;
  uint8_t second_kind_ = 0;
};

class TDrilldownLevel : public TSummaryLevel {
  TALLADOR3_CLASS(TDrilldownLevel, TSummaryLevel)

  TDrilldownLevel();

 protected:
  const TAdvClassInfo& CollectionClass() const override { return TDrilldowns::ClassInfo(); }
};

// A list of levels with a current index (-1 when empty).
class TLevels : public TAdvList {
  TALLADOR3_CLASS(TLevels, TAdvList)

  TLevels() = default;
  int32_t Current() const { return Count() == 0 ? -1 : current_; }
  void SetCurrent(int32_t index) { current_ = index; }

 private:
  int32_t current_ = 0;
};

}  // namespace Tallador3Upgrades
