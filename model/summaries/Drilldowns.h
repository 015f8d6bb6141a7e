#pragma once

// The dimensions a user can drill into and the set offered at each step:
// TSummariesClasses (a set of collection classes), TDrilldown (one dimension
// of the drilldown catalogue with its view, picture, order and the
// dimensions it brings in or takes away), TDrilldowns (a list of them by
// Order) and TDrilldownManager (what is offered while the user drills in and
// out).
//
// Drilldowns are never stored. Not locked: the main thread only.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "foundation/collections/AdvLists.h"
#include "foundation/collections/AdvPointers.h"
#include "foundation/persistence/AdvPersistents.h"
#include "model/summaries/Summaries.h"

// Collection classes, sorted by class name ignoring case; a class already
// present is not added again.
class TSummariesClasses : public TAdvClasses {
  ADV_CLASS(TSummariesClasses, TAdvClasses)

  TSummariesClasses();

  TSummariesClass GetSummariesClass(int32_t index) const {
    return static_cast<TSummariesClass>(GetPointer(index));
  }
  int32_t Add(TSummariesClass summaries_class) { return TAdvPointers::Add(summaries_class); }
  void AddAll(std::initializer_list<TSummariesClass> classes);
  bool ExistsClass(TSummariesClass summaries_class) const { return IndexOf(summaries_class) >= 0; }

  int32_t CompareClassToName(TAdvClass item, std::string_view name) const override;
  int32_t CompareItem(const void* const& a, const void* const& b) const override;
};

class TDrilldown : public TAdvPersistent {
  ADV_CLASS(TDrilldown, TAdvPersistent)

  TDrilldown();

  // The dimension; none in a blank drilldown.
  TSummariesClass SummaryClass() const { return summary_class_; }
  void SetSummaryClass(TSummariesClass summary_class) { summary_class_ = summary_class; }
  // The summary view class that shows the dimension.
  TAdvClass ViewClass() const { return view_class_; }
  void SetViewClass(TAdvClass view_class) { view_class_ = view_class; }
  // Offered once the user has drilled into an item of this dimension. Owned.
  TSummariesClasses& Includes() const { return *includes_; }
  // Withdrawn once the user has drilled into an item of this dimension.
  TSummariesClasses& Excludes() const { return *excludes_; }
  int32_t ImageIndex() const { return image_index_; }
  void SetImageIndex(int32_t index) { image_index_ = index; }
  // The place in every list of drilldowns.
  int32_t Order() const { return order_; }
  void SetOrder(int32_t order) { order_ = order; }

  // A new collection of SummaryClass; the caller owns it.
  virtual TRef<TSummaries> CreateSummaries() const;
  // The class's DefaultName and DefaultDescription; empty without a class.
  virtual std::string GetName() const;
  virtual std::string GetDescription() const;
  virtual bool ShownByDefault() const;
  virtual bool IsDetail() const;

  // Every field; the class lists by value.
  void Assign(const TAdvObject* source) override;

 private:
  TSummariesClass summary_class_ = nullptr;
  TAdvClass view_class_ = nullptr;
  TRef<TSummariesClasses> includes_;
  TRef<TSummariesClasses> excludes_;
  int32_t image_index_ = 0;
  int32_t order_ = 0;
};

// Drilldowns compared by Order. Searches run from the last entry to the
// first and answer -1 or none when nothing matches; names compare with
// GetName ignoring case.
class TDrilldowns : public TAdvList {
  ADV_CLASS(TDrilldowns, TAdvList)

  TDrilldowns() = default;

  const TAdvClassInfo& ItemClass() const override { return TDrilldown::ClassInfo(); }
  TDrilldown* GetDrilldown(int32_t index) const {
    return static_cast<TDrilldown*>(GetObject(index));
  }

  // By Order, as signed numbers.
  int32_t CompareItem(const TAdvObject* a, const TAdvObject* b) const override;
  // None is ignored (Add answers -1).
  int32_t Add(TAdvObject* object) override;
  void Insert(int32_t index, TAdvObject* object) override;
  // Deletes the place holding this very object, if any.
  void RemoveObject(const TDrilldown* drilldown);

  // The classes added to the lists of the drilldown of `summary_class`.
  virtual void SetIncludes(TSummariesClass summary_class, const TSummariesClasses& classes);
  virtual void SetExcludes(TSummariesClass summary_class, const TSummariesClasses& classes);
  // The same for the drilldown of each of `summary_classes`.
  virtual void SetIncludesOfAll(const TSummariesClasses& summary_classes,
                                const TSummariesClasses& classes);
  virtual void SetExcludesOfAll(const TSummariesClasses& summary_classes,
                                const TSummariesClasses& classes);

  virtual int32_t IndexOfClass(TSummariesClass summary_class) const;
  // This very object.
  virtual int32_t IndexOfObject(const TDrilldown* drilldown) const;
  virtual int32_t IndexOfName(std::string_view name) const;
  // Borrowed.
  virtual TDrilldown* GetByClass(TSummariesClass summary_class) const;
  virtual TDrilldown* GetByName(std::string_view name) const;
  // The drilldown of the collection's class; none for no collection.
  virtual TDrilldown* GetByInstance(const TSummaries* summaries) const;
  // A new collection of the named dimension; none when not listed.
  virtual TRef<TSummaries> CreateByName(std::string_view name) const;
  virtual bool ExistsName(std::string_view name) const { return IndexOfName(name) >= 0; }
  virtual TAdvClass ViewClassOf(TSummariesClass summary_class) const;
  virtual TAdvClass ViewClassOfInstance(const TSummaries* summaries) const;

 private:
  template <class Matches>
  int32_t FindLast(Matches&& matches) const;
};

// What to offer while the user drills in and out. Catalogue and Offered are
// sorted by Order; Withdrawn is not. Membership in any of the three compares
// Order, so two drilldowns of one Order count as one entry; removals from
// Offered and Withdrawn go by identity. The variants by name, class or
// collection find the drilldown in the Catalogue; one not found changes
// nothing.
class TDrilldownManager : public TAdvObject {
  ADV_CLASS(TDrilldownManager, TAdvObject)

  TDrilldownManager();

  // Filled by the owner before Reset.
  TDrilldowns& Catalogue() const { return *catalogue_; }
  TDrilldowns& Offered() const { return *offered_; }
  TDrilldowns& Withdrawn() const { return *withdrawn_; }

  // Offered and Withdrawn emptied; every dimension shown by default offered.
  virtual void Reset();
  virtual void ClearOffers();
  // The three lists emptied.
  virtual void ClearAll();
  // The user drilled into an item of the dimension: the detail dimensions
  // and its Includes offered, its Excludes withdrawn.
  virtual void EnterByName(std::string_view name);
  virtual void Enter(TDrilldown* drilldown);
  virtual void EnterByInstance(const TSummaries* summaries);
  // Back out of it: its Includes removed, its Excludes included again, and
  // the detail dimensions removed once everything is offered again.
  virtual void LeaveByName(std::string_view name);
  virtual void Leave(TDrilldown* drilldown);
  virtual void LeaveByInstance(const TSummaries* summaries);
  // Offered whatever was withdrawn; no longer withdrawn.
  virtual void IncludeByName(std::string_view name);
  virtual void Include(TDrilldown* drilldown);
  virtual void IncludeByClass(TSummariesClass summary_class);
  // No longer offered.
  virtual void RemoveByName(std::string_view name);
  virtual void RemoveByClass(TSummariesClass summary_class);
  virtual void Remove(TDrilldown* drilldown);
  // Offered when catalogued, not offered yet and not withdrawn.
  virtual void OfferByName(std::string_view name);
  virtual void Offer(TDrilldown* drilldown);
  virtual void OfferByClass(TSummariesClass summary_class);
  virtual void OfferByInstance(const TSummaries* summaries);
  // Withdrawn and no longer offered.
  virtual void WithdrawByName(std::string_view name);
  virtual void Withdraw(TDrilldown* drilldown);
  virtual void WithdrawByInstance(const TSummaries* summaries);
  virtual void WithdrawByClass(TSummariesClass summary_class);

  // The three lists (the same drilldowns).
  void Assign(const TAdvObject* source) override;

 private:
  TRef<TDrilldowns> catalogue_;
  TRef<TDrilldowns> offered_;
  TRef<TDrilldowns> withdrawn_;
};
