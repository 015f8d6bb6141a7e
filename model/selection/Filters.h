#pragma once

// The hit filter framework: TFilter, the base of every filter, and TFilters,
// a filter made of an ordered list of member filters.
//
// A run uses a filter in three steps: Prepare once, Accepts per hit,
// Unprepare once. A list's Prepare sets aside, for that run only, each member
// that would narrow nothing (IsActive false); the persisted Enabled flag of a
// member is never changed by a run, so a bundle saved after a run keeps every
// filter as the user set it.
//
// Stored form (Define), in the object's group:
//   TFilter   "Enabled"  Boolean
//   TFilters  "Enabled", then "List" Object: a TAdvList of the members
//
// Filters carry no locks: one thread at a time. Workers get their own clones.

#include <cstdint>
#include <string>

#include "foundation/collections/AdvLists.h"
#include "foundation/persistence/AdvPersistents.h"

class THit;

class TFilter : public TAdvPersistent {
  ADV_CLASS(TFilter, TAdvPersistent)

  TFilter() = default;

  // The user's choice, persisted. A filter that is not enabled takes no part
  // in a run.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }

  // Enabled, and not set aside by the list that runs it (TFilters::Prepare).
  // Every run-time test reads this flag.
  bool EnabledForRun() const { return enabled_ && !set_aside_; }

  // The number of values the filter tests for, and each as text. Raise in the
  // base ("TFilter.GetValueCount not implemented.").
  virtual int32_t GetValueCount() const;
  virtual std::string GetValue(int32_t index) const;

  // Called once before and once after a run.
  virtual void Prepare() {}
  virtual void Unprepare() {}
  // Forgets the values.
  virtual void Clear() {}
  // True when the filter would narrow anything.
  virtual bool IsActive() const { return EnabledForRun(); }
  // What the filter narrows, for people; empty in the base.
  virtual std::string GetDescription() const { return {}; }
  // The hit test. A filter that needs preparing must be prepared.
  virtual bool Accepts(THit& /*hit*/) { return true; }
  // True when GetHitText gives the hit value the filter tests.
  virtual bool HasHitText() const { return false; }
  // The hit value the filter tests, as text, into `text` (a buffer the caller
  // reuses hit after hit).
  virtual void GetHitText(THit& hit, std::string& text) const;

  // A copy of this filter; the caller owns it.
  TFilter* CloneFilter() const { return AdvClone(this); }

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 private:
  friend class TFilters;

  bool enabled_ = false;
  // Run-time only: never stored, never copied.
  bool set_aside_ = false;
};

// The member list of a TFilters: only filters come in, also from a file. It
// is stored under the name of the plain list.
class TFilterList : public TAdvList {
  ADV_CLASS(TFilterList, TAdvList)

  TFilterList() = default;

  const TAdvClassInfo& ItemClass() const override { return TFilter::ClassInfo(); }
  std::string GetClassName() const override { return "TAdvList"; }

  // The member at a checked index, borrowed.
  TFilter* FilterAt(int32_t index) const { return static_cast<TFilter*>(GetObject(index)); }
  // The same without the check, for the per-hit loops (0 <= index < Count).
  TFilter* FilterAtUnchecked(int32_t index) const { return static_cast<TFilter*>(ObjectAt(index)); }
  // Deletes the place and releases its member.
  void DeleteAt(int32_t index) {
    CheckIndex("Delete", index);
    InternalDelete(index);
  }

  // A member stored as nil is left out (and counted for the file's warning,
  // EmptyPlaces.h), also when the load fails part way: the per-hit loops
  // take every place for a filter.
  void Load(TAdvFiler& filer) override;
};

class TFilters : public TFilter {
  ADV_CLASS(TFilters, TFilter)

  TFilters();

  // 0 for filters of one class; otherwise the kinds of a and b compared
  // (-1, 0, 1): 1 number, 2 size, 3 numbers, 4 range, 5 ranges, 6 name,
  // 7 names, 9 any other filter, a subclass taking the first kind it derives
  // from in that order.
  virtual int32_t CompareFilters(const TFilter* a, const TFilter* b) const;
  // Orders the members by CompareFilters.
  virtual void Sort();
  // Appends every member of `other` with a new reference: shared, not copied.
  virtual void AddAll(const TFilters& other);
  // Appends `filter`, taking over the caller's reference.
  virtual void Add(TFilter* filter);
  void Add(TRef<TFilter> filter) { Add(filter.release()); }
  // Releases the member at `index`.
  virtual void Delete(int32_t index);
  // The very object is a member.
  virtual bool Exists(const TFilter* filter) const;
  virtual bool ExistsByIndex(int32_t index) const;

  int32_t GetCount() const { return list_->Count(); }
  // The member at `index`, borrowed.
  TFilter* GetFilter(int32_t index) const { return list_->FilterAt(index); }

  // Each member: run-enabled only when enabled and active, then prepared
  // when run-enabled.
  void Prepare() override;
  // Each run-enabled member is unprepared; then every member is back to its
  // own Enabled.
  void Unprepare() override;
  // Empties the list.
  void Clear() override;
  // Run-enabled and some member active.
  bool IsActive() const override;
  // The active members' descriptions joined by ", ".
  std::string GetDescription() const override;
  // The members in order, skipping those not run-enabled; the first refusal
  // ends the test. An empty list accepts every hit.
  bool Accepts(THit& hit) override;

  // Enabled, and copies of the source's members in place of these.
  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 protected:
  const TFilterList& List() const { return *list_; }

 private:
  TRef<TFilterList> list_;
};

// The base of the value filters (ValueFilters.h): enabled when made. Each
// kind adds Matches(value) and AddValue(value) for its own type of value.
class TDataFilter : public TFilter {
  ADV_CLASS(TDataFilter, TFilter)

  TDataFilter() { SetEnabled(true); }
};

// A list of value filters.
class TDataFilters : public TFilters {
  ADV_CLASS(TDataFilters, TFilters)

  TDataFilters() = default;

  // The member at `index` as a value filter; raises when it is another kind.
  TDataFilter* GetFilter(int32_t index) const;
};
