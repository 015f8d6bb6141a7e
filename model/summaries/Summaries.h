#pragma once

// The summary model every dimension and analysis structure stands on:
// TSummary, one item that counts hits under a name, and TSummaries, the base
// of the collections of items (itself an item, so collections are named,
// merged, stored and listed like items).
//
// A run: the caller sets FirstDay, LastDay and the storage, calls Prepare,
// AddHit for every hit (the hit object is reused by the reader: whatever
// keeps a hit past the call keeps a copy), then Finish (a root collection)
// and Complete, and reads the result. Several workers each feed their own
// copy (Clone before Prepare); the root merges the others once all of them
// have completed, on one thread.
//
// Stored form: TAdvHashable's fields, then "Name" String. Counters are never
// stored: a summary kept in a template or task is its class and its name.
//
// Class-level answers. ItemClass, ProtocolMask, DefaultName,
// DefaultDescription, ShownByDefault and IsDetail are static members of each
// collection class (TUsers::ProtocolMask()), so they are asked of a class
// without an instance. The catalogue holds classes as TSummariesClass: the
// per-class record SUMMARIES_CLASS makes, which carries those answers and
// makes instances. An instance answers for its own class through Class().
// Every collection, however it is made (factory, Clone, a hash's probe),
// carries its own class's DefaultName and DefaultDescription.
//
// Not locked: a tree is fed by one thread at a time.

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "foundation/objects/AdvExceptions.h"
#include "foundation/persistence/AdvHashes.h"
#include "model/summaries/ItemTexts.h"

class TAdvList;
class TFilter;
class TGroupAccess;
class THit;
struct THitBatch;
class TLevel;
class TOveralls;
class TPrimaries;
class TStorage;
class TKeyedMember;
class TSummaryPool;

ADV_EXCEPTION(ESummaries, EAdvanced);

// Bit n set: hits of protocol code n are counted. All eleven codes.
inline constexpr uint32_t kAllProtocols = 2047;

class TSummary : public TAdvHashable {
  ADV_CLASS(TSummary, TAdvHashable)

  TSummary() = default;

  // A new item of `item_class` (a TSummary class) named `name`: the virtual
  // constructor. The caller owns it.
  static TRef<TSummary> Create(const TAdvClassInfo& item_class, std::string_view name);

  // The name; for an item made in a pool (SummaryPools.h), kept there.
  std::string_view Name() const { return name_.View(); }
  virtual std::string_view GetName() const { return name_.View(); }
  // Name := name, then the hash code follows it.
  virtual void SetName(std::string_view name);
  // Names an item just made, nothing yet read from its name, by a
  // collection that worked out the name's StringHashBase27 (`hash`) to look
  // it up: SetName without hashing the name again.
  void NameFresh(std::string_view name, uint32_t hash);

  const std::string& GroupName() const;
  void SetGroupName(std::string_view name);

  // Hits counted. Kept in 64 bits: a storage of billions of hits must not
  // wrap the total (nothing stored holds it).
  uint64_t Hits() const { return hits_; }
  void SetHits(uint64_t hits) { hits_ = hits; }

  int32_t FirstDay() const { return run_ ? run_->first_day : 0; }
  void SetFirstDay(int32_t day) {
    if (run_ || day != 0) Run().first_day = day;
  }
  int32_t LastDay() const { return run_ ? run_->last_day : 0; }
  void SetLastDay(int32_t day) {
    if (run_ || day != 0) Run().last_day = day;
  }

  // The storage being read; borrowed.
  TStorage* Storage() const { return run_ ? run_->storage : nullptr; }
  virtual void SetStorage(TStorage* storage) { StoreStorage(storage); }

  // The level that holds this object applies filters of its own.
  bool Filtered() const { return run_ && run_->filtered; }
  void SetFiltered(bool filtered) {
    if (run_ || filtered) Run().filtered = filtered;
  }

  // StringHashBase27 of the name; items keyed otherwise override it.
  void CalculateHashCode() override;
  // Equal hash codes and names equal ignoring ASCII case.
  bool Equals(const TAdvHashable* other) const override;

  // False for collections derived from another collection rather than fed.
  virtual bool IsHitFed() const { return true; }
  // The default name of the collection a derived one is built from.
  virtual std::string GetSourceName() const { return {}; }

  // Once before the first hit and once after the last.
  virtual void Prepare() {}
  virtual void Complete() {}
  virtual void Reset() { hits_ = 0; }
  // Counts the hit; answers the item that counted it.
  virtual TSummary* AddHit(THit& /*hit*/) {
    ++hits_;
    return this;
  }
  // Whether this object, as prepared for the run, counts blocks of hits
  // (AddBatch) from their stored fields alone; false in the base. Asked by a
  // level after Prepare.
  virtual bool CountsBatches() const { return false; }
  // Counts every hit of the block, in order, as AddHit would have; only
  // for objects that answer CountsBatches (the base raises).
  virtual void AddBatch(const THitBatch& batch);
  // Adds the other's counters (the hits only, here).
  virtual void Merge(const TSummary& other) { hits_ += other.hits_; }
  // As Merge, for a merge after which `other` is only reset or freed: a
  // collection may then dispose of the other's items as it merges them,
  // leaving it without items (its other fields as they were). Merge here.
  virtual void Absorb(TSummary& other) { Merge(other); }
  // As Merge; a group collection calls it when its alias asks for
  // member-wise merging.
  virtual void MergeMember(const TSummary& other) { Merge(other); }
  // The group the accessor gives for the name (unmatched names go to the
  // alias file's Unknown name when it has one).
  virtual std::string GetGroupName(TGroupAccess& access) const;
  // The address the item stands for; empty unless it stands for one.
  virtual std::string GetFullText() const { return {}; }
  // The hits of a selection's total; 0 unless the item is a total.
  virtual uint64_t GetCountedHits() const { return 0; }

  // A level that needs profiled hits (levels answer; false otherwise).
  virtual bool RequiresProfiling() const { return false; }
  // The active filters of a level, for keyed dispatch; none for other
  // summary objects.
  virtual TKeyedMember* KeyedMember() { return nullptr; }

  // Name, Hits, FirstDay, LastDay, Storage and Filtered; not GroupName.
  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

  // Summary objects come from the heap, except the items a collection makes
  // in its pool (TSummaryPool::Make), which give their memory back to it
  // (SummaryPools.cpp).
  static void* operator new(std::size_t size);
  static void operator delete(void* at, std::size_t size) noexcept;
  static void operator delete(TSummary* item, std::destroying_delete_t, std::size_t size) noexcept;

 protected:
  // For the collections' defaults: the name without SetName's check.
  void SetNameUnchecked(std::string_view name);
  // The pool the item was made in, where its texts go; none for an object
  // made on the heap.
  TSummaryPool* Pool() const { return pool_; }

 private:
  friend class TSummaryPool;

  // What a run sets on the collections and levels it feeds (and on the few
  // items that read the storage themselves), and the group name only
  // groups set: held apart, made the first time one of them is given
  // anything but its default, so that the millions of items a collection
  // may hold do not carry them.
  struct TRunFields {
    TStorage* storage = nullptr;
    int32_t first_day = 0;
    int32_t last_day = 0;
    bool filtered = false;
    std::string group_name;
  };
  TRunFields& Run() {
    if (!run_) run_ = std::make_unique<TRunFields>();
    return *run_;
  }
  void StoreStorage(TStorage* storage) {
    if (run_ || storage) Run().storage = storage;
  }

  // The counters come last, next to those of descendants.
  TItemText name_;
  TSummaryPool* pool_ = nullptr;
  std::unique_ptr<TRunFields> run_;
  uint64_t hits_ = 0;
};

class TSummaries;

// The record of one collection class: what the catalogue asks of a class.
struct TSummariesClassInfo {
  const TAdvClassInfo& info;
  const TAdvClassInfo& (*item_class)();
  uint32_t protocol_mask;
  const char* default_description;
  bool shown_by_default;
  bool is_detail;
  // The class name without its first character ("TUsers" gives "Users")
  // unless the class gives another.
  const char* default_name;

  const TAdvClassInfo& ItemClass() const { return item_class(); }
  uint32_t ProtocolMask() const { return protocol_mask; }
  std::string_view DefaultName() const { return default_name; }
  std::string_view DefaultDescription() const { return default_description; }
  bool ShownByDefault() const { return shown_by_default; }
  bool IsDetail() const { return is_detail; }
  // A new collection of this class; raises for an abstract class.
  TRef<TSummaries> Create() const;

  template <class T>
  static TSummariesClassInfo Of() {
    return {T::ClassInfo(),      &T::ItemClass,  T::ProtocolMask(), T::DefaultDescription(),
            T::ShownByDefault(), T::IsDetail(), T::ClassInfo().name + 1};
  }
};
using TSummariesClass = const TSummariesClassInfo*;

namespace summaries_detail {
// Gives the collection its class's name and description once the class's own
// part is built, so every way of making one (whose base constructors cannot
// know the final class) ends with the right defaults.
struct TClassDefaults {
  TClassDefaults(TSummaries* owner, const TSummariesClassInfo& info);
};
}  // namespace summaries_detail

// Declares a collection class whose class record `record` makes: ADV_CLASS
// plus the record and the defaults.
#define SUMMARIES_CLASS_WITH(Name, Parent, record)                                \
  ADV_CLASS(Name, Parent)                                                         \
  static const TSummariesClassInfo& SummariesClass() {                            \
    static const TSummariesClassInfo info = record;                               \
    return info;                                                                  \
  }                                                                               \
  const TSummariesClassInfo& Class() const override { return SummariesClass(); } \
  static std::string DefaultName() { return std::string(SummariesClass().DefaultName()); } \
                                                                                  \
 private:                                                                         \
  [[no_unique_address]] ::summaries_detail::TClassDefaults class_defaults_{       \
      this, SummariesClass()};                                                    \
                                                                                  \
 public:

// Declares a collection class: ADV_CLASS plus the class record and the
// defaults. Static ItemClass, ProtocolMask, DefaultDescription, ShownByDefault
// and IsDetail are the class's own when it declares them, else its parent's.
#define SUMMARIES_CLASS(Name, Parent) \
  SUMMARIES_CLASS_WITH(Name, Parent, TSummariesClassInfo::Of<Name>())

class TSummaries : public TSummary {
  ADV_CLASS(TSummaries, TSummary)
  static const TSummariesClassInfo& SummariesClass();
  virtual const TSummariesClassInfo& Class() const { return SummariesClass(); }
  static std::string DefaultName() { return "Summaries"; }

  TSummaries();

  // Class methods (see the header comment).
  static const TAdvClassInfo& ItemClass() { return TSummary::ClassInfo(); }
  static uint32_t ProtocolMask() { return kAllProtocols; }
  static const char* DefaultDescription() { return ""; }
  static bool ShownByDefault() { return true; }
  static bool IsDetail() { return false; }

  const std::string& Description() const { return description_; }
  void SetDescription(std::string_view text) { description_.assign(text); }
  const std::string& Qualifier() const { return qualifier_; }
  void SetQualifier(std::string_view text) { qualifier_.assign(text); }
  // The level that holds the collection; borrowed.
  TLevel* Level() const { return level_; }
  void SetLevel(TLevel* level) { level_ = level; }

  // Only the class's DefaultName (compared case-sensitively), except in
  // class "TGroups"; ESummaries otherwise.
  void SetName(std::string_view name) override;
  // A collection counts in its items; its own Hits stay as they are.
  TSummary* AddHit(THit& /*hit*/) override { return this; }

  // A hit filter keeping the hits of one item, or of a list of items. The
  // caller owns it. Raise "Filter not defined" / "Filters not defined" here.
  virtual TRef<TFilter> Filter(const TSummary& item);
  virtual TRef<TFilter> Filter(const TAdvList& items);

  // Member look-up for many GetMembers calls, and its end.
  virtual void BeginMembers() {}
  virtual void EndMembers() {}
  // Adds the members of `item` to `list`: AddMembers.
  virtual void GetMembers(TAdvList& list, TSummary& item) { AddMembers(list, item); }
  // An item is its own only member: a new reference to it is added.
  virtual void AddMembers(TAdvList& list, TSummary& item);
  // MergeItem for each item of `source`.
  virtual void MergeFrom(TSummaries& source);
  // Derived collections merge one source item here.
  virtual void MergeItem(TSummary& /*item*/) {}
  // Overview rows and the rows naming the most active items (totals add
  // theirs).
  virtual void AddOveralls(TOveralls& /*overalls*/) {}
  virtual void AddPrimaries(TPrimaries& /*primaries*/) {}
  // Once all hits are fed: by the worker for its root collection (before
  // Complete), by a level for each of its collections.
  virtual void Finish() {}
  // Asked by a level right after Finish: whether that Finish derived the
  // collection from the level's collection named GetSourceName, as the
  // level's Prepare, MergeFrom and Complete would again (the level then
  // skips them). False in the base.
  virtual bool FinishedFromSource() { return false; }

  // Item access; the base has none: "Delete not implemented.",
  // "Force not implemented.", "Get not implemented.".
  virtual void Delete(TSummary& item);
  // The item of that name, made when missing; borrowed.
  virtual TSummary* Force(std::string_view name);
  // The item of that name or none; borrowed.
  virtual TSummary* Get(std::string_view name);
  bool Exists(std::string_view name) { return Get(name) != nullptr; }

  // Iteration: First, then Next (answers the current item and advances)
  // while More. No order is promised.
  virtual void First() {}
  virtual TSummary* Next() { return nullptr; }
  virtual bool More() const { return false; }
  virtual int32_t GetCount() const { return 0; }
  // Some item worth showing; collections whose lone item stands for
  // nothing say so.
  virtual bool HasItems() const { return GetCount() > 0; }

  // Name, then " (" Qualifier ")" when there is a qualifier. Virtual: a
  // grouped collection is titled by what it groups, also for callers that
  // know it only as a TSummaries.
  virtual std::string GetCaption() const;
  // The plural noun of overview texts: the Qualifier, else the Name.
  virtual std::string GetNoun() const;

  // TSummary's fields, Description and Qualifier.
  void Assign(const TAdvObject* source) override;

 private:
  friend struct summaries_detail::TClassDefaults;
  void ApplyClassDefaults(const TSummariesClassInfo& info);

  std::string description_;
  std::string qualifier_;
  TLevel* level_ = nullptr;
};
