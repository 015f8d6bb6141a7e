#pragma once

// Lists of summary objects fed together: TSummaryList (items, collections or
// levels) and TSummariesList (the collections one level computes), with the
// keyed dispatch that hands each hit to one member only.
//
// Keyed dispatch. Sibling levels that differ only in the value of one filter
// (one branch per user, say) would each test their own filter on every hit.
// When the list may key its members (KeyedAllowed) and every member is a
// level of one kind, Prepare finds the class of keyed filter every member has
// active, maps each value of those filters to its member in a key table, and
// takes those filters off the members' active lists: then one look-up of the
// hit's key per hit picks the only member that can accept it. Values compare
// ignoring case; a value held by two members reaches the later one only.
//
// Not locked: one thread at a time.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/collections/AdvLists.h"
#include "foundation/collections/Hashes.h"
#include "model/selection/Filters.h"
#include "model/summaries/Summaries.h"

class THit;
class TStorage;

// What keyed dispatch needs of a member that runs filters of its own: the
// kind of member (only members of one kind share a key table) and its active
// filters, from which the dispatch removes those it does the work of.
class TKeyedMember {
 public:
  // "TLevel", "TLevels": members are keyed together only when all are of one
  // kind.
  virtual std::string_view KeyedKind() const = 0;
  virtual int32_t ActiveFilterCount() const = 0;
  // Borrowed.
  virtual TFilter* ActiveFilter(int32_t index) const = 0;
  // Takes the filter off the active list for this run.
  virtual void RemoveActiveFilter(int32_t index) = 0;

 protected:
  // Members are summary objects, released through their reference count.
  ~TKeyedMember() = default;
};

// An entry of the key table: a key value and the member it leads to.
class TSummaryFilter : public THashable {
  ADV_CLASS(TSummaryFilter, THashable)

  TSummaryFilter() = default;

  int32_t Position() const { return position_; }
  void SetPosition(int32_t position) { position_ = position; }

  void Assign(const TAdvObject* source) override;

 private:
  int32_t position_ = 0;
};

class TSummaryList : public TAdvList {
  ADV_CLASS(TSummaryList, TAdvList)

  TSummaryList() = default;

  const TAdvClassInfo& ItemClass() const override { return TSummary::ClassInfo(); }
  // The member at `index`, borrowed.
  TSummary* Member(int32_t index) const { return static_cast<TSummary*>(GetObject(index)); }

  int32_t FirstDay() const { return first_day_; }
  void SetFirstDay(int32_t day) { first_day_ = day; }
  int32_t LastDay() const { return last_day_; }
  void SetLastDay(int32_t day) { last_day_ = day; }
  // Borrowed; handed to every member at Prepare.
  TStorage* Storage() const { return storage_; }
  void SetStorage(TStorage* storage) { storage_ = storage; }
  bool KeyedAllowed() const { return keyed_allowed_; }
  void SetKeyedAllowed(bool allowed) { keyed_allowed_ = allowed; }
  // Copied into every member at Prepare.
  bool Filtered() const { return filtered_; }
  void SetFiltered(bool filtered) { filtered_ = filtered; }

  // Between Prepare and Complete: hits go through the key table.
  bool IsKeyed() const { return keyed_; }
  // The filter class whose values key the table; none when not keyed.
  const TAdvClassInfo* KeyClass() const { return key_class_; }

  // Members by GetName, ignoring case, ascending.
  int32_t CompareItem(const TAdvObject* a, const TAdvObject* b) const override;
  // Nothing is added for no object.
  int32_t Add(TAdvObject* object) override;
  void Insert(int32_t index, TAdvObject* object) override;
  // Deletes the place at `index` and releases its member.
  void Delete(int32_t index) {
    CheckIndex("Delete", index);
    InternalDelete(index);
  }
  virtual int32_t CompareName(const TSummary& member, std::string_view name) const;

  // Every member, from the last to the first.
  void FeedAll(THit& hit);
  // Only the member the hit's key leads to; a key not in the table, none.
  void FeedByKey(THit& hit);
  void AddHit(THit& hit) {
    if (keyed_) {
      FeedByKey(hit);
    } else {
      FeedAll(hit);
    }
  }

  // Hands days, storage and Filtered to each member and prepares it, then
  // sets up keyed dispatch when allowed (see the header comment).
  virtual void Prepare();
  // Drops the key table, then completes the hit-fed members and after them
  // the derived ones, each in list order.
  virtual void Complete();
  // The members' counted hits.
  virtual uint64_t GetCountedHits() const;
  // Member by member; a list of another length raises "Sorry can only Merge
  // two identical summary lists." and nothing is merged.
  virtual void Merge(const TSummaryList& other);
  // The member of that name (CompareName), or none. Borrowed.
  virtual TSummary* GetByName(std::string_view name) const;
  // True at the first member, from the last, that requires profiling.
  virtual bool RequiresProfiling() const;

  // Copies of the members, then days, Filtered, KeyedAllowed and storage.
  void Assign(const TAdvObject* source) override;

 protected:
  ~TSummaryList() override = default;

 private:
  void ReleaseKeys();
  // Steps 4 to 8 of Prepare: the key table, when one class keys every member.
  void PrepareKeys();

  int32_t first_day_ = 0;
  int32_t last_day_ = 0;
  TStorage* storage_ = nullptr;
  bool keyed_allowed_ = false;
  bool filtered_ = false;
  bool keyed_ = false;
  const TAdvClassInfo* key_class_ = nullptr;
  TRef<THash> key_table_;
  TRef<TFilter> key_filter_;
  std::string key_text_;  // the hit's key, reused hit after hit
};

class TSummariesList : public TSummaryList {
  ADV_CLASS(TSummariesList, TSummaryList)

  TSummariesList() = default;

  // The last member whose class's DefaultName is `name` (ignoring case).
  TSummary* GetByName(std::string_view name) const override;

 protected:
  ~TSummariesList() override = default;
};
