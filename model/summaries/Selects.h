#pragma once

// TSelects: the filter set of a level or drilldown path. Value filters,
// period filters and criteria are kept apart; while open, the filters in
// force are collected in Active, in test order, and every hit is tested
// against Active only.
//
// Life: closed after creation and after Close. Open needs a Catalogue (the
// criteria resolve alias groups in it). Filters added while open are in force
// at once. Mark and Restore drop again the filters added after a mark.
//
// Stored form (Define): TAdvPersistent's fields, then "Filters" Object (the
// value filters), "Periods" Object (the period filters), "Criteria" Object.
// Active, the Catalogue, the marks and Open are not stored.
//
// Not locked: one thread at a time. Every worker runs its own copy (Assign
// copies the filters, so each copy has its own run state and memos).

#include <cstdint>

#include "foundation/persistence/AdvPersistents.h"
#include "model/selection/Criteria.h"
#include "model/selection/Filters.h"
#include "model/selection/PeriodFilters.h"

class TCatalogue;
class THit;
class THitFilters;

class TSelects : public TAdvPersistent {
  ADV_CLASS(TSelects, TAdvPersistent)

  TSelects();

  TDataFilters& DataFilters() const { return *data_filters_; }
  TPeriodFilters& PeriodFilters() const { return *period_filters_; }
  TCriteria& Criteria() const { return *criteria_; }
  // The filters in force while open; empty while closed.
  TFilters& Active() const { return *active_; }
  // Borrowed; must outlive the open selects.
  TCatalogue* Catalogue() const { return catalogue_; }
  void SetCatalogue(TCatalogue* catalogue) { catalogue_ = catalogue; }
  bool IsOpen() const { return open_; }

  // Puts the filter in force: nothing when it would narrow nothing or is in
  // force already; otherwise it is prepared and added to Active.
  virtual void Activate(TFilter& filter);
  // Activate of every member, in order.
  virtual void ActivateAll(const TFilters& filters);
  // Binds the criteria to the Catalogue, prepares the period filters and
  // puts in force the active value filters, criteria and period filters, in
  // that order; Active is then sorted into test order. Raises "Catalogue
  // not assigned." without a Catalogue, opening nothing.
  virtual void Open();
  // Unprepares the period filters and the filters in force; Active emptied.
  virtual void Close();
  // All four lists emptied; closed.
  virtual void Clear();
  // Records the counts of the four lists.
  virtual void Mark();
  // Cuts each list back to its count at the last Mark.
  virtual void Restore();
  // Every run-enabled filter in force accepts the hit.
  virtual bool Accepts(THit& hit) { return active_->Accepts(hit); }
  // Takes over the other's Catalogue and filters (see the .cpp).
  virtual void Inherit(const TSelects& other);
  // The active groups of a task's filter bundle: the criteria, then the
  // dates, absolute, relative, times and days-of-week filters.
  virtual void AddHitFilters(const THitFilters& filters);
  // Routes the filter (a new reference is kept): a criterion, given the
  // Catalogue, to Criteria; a period filter to PeriodFilters; any other to
  // DataFilters. Put in force at once when open.
  virtual void Add(TFilter& filter);
  // Add of each member of `filters`, in order.
  virtual void AddAll(const TFilters& filters);
  virtual bool CanSelect() const { return true; }

  // The four lists copied (each copy has its own filters), Open and the
  // Catalogue; a copy of open selects is open with its own copies in force.
  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 protected:
  ~TSelects() override;

 private:
  void CutBack(TFilters& filters, int32_t count, bool unprepare);

  TRef<TDataFilters> data_filters_;
  TRef<TPeriodFilters> period_filters_;
  TRef<TCriteria> criteria_;
  TRef<TFilters> active_;
  TCatalogue* catalogue_ = nullptr;
  int32_t marked_data_ = 0;
  int32_t marked_periods_ = 0;
  int32_t marked_active_ = 0;
  int32_t marked_criteria_ = 0;
  bool open_ = false;
};
