#pragma once

// The persistent descriptions of work that modules and batch tasks carry
// out: TTask (an enabled flag), TTasks (an owning list of tasks),
// TFilteredTask (a task over chosen storages with hit filters) and
// TAnalysisTask (the base of the report and drilldown tasks).
//
// Stored form (Define), after TAdvPersistent's fields:
//   TTask          "Enabled" Boolean
//   TFilteredTask  TTask's, "Version" Integer (2), "StorageNames" Object,
//                  "Version" Integer (2), "Filters" Object
// Files of older versions hold, in place of each Version and its object,
//   "Storages" Object (a TStringSet of storage names), and
//   "Dates", "Relative", "Absolute", "Times", "Criteria", "DaysOfWeek"
//   (six filter objects);
// a reader tells them apart by the next value not being an Integer. Writers
// always write the current form.
//
// One thread at a time.

#include <cstdint>

#include "foundation/collections/AdvLists.h"
#include "foundation/persistence/AdvPersistents.h"

class THitFilters;
class TStorageNames;

ADV_EXCEPTION(ETask, EAdvanced);

class TTask : public TAdvPersistent {
  ADV_CLASS(TTask, TAdvPersistent)
  ADV_RAISES(ETask)

  TTask() = default;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }

  // Enabled again.
  virtual void Clear() { enabled_ = true; }

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 private:
  bool enabled_ = true;
};

class TTasks : public TAdvList {
  ADV_CLASS(TTasks, TAdvList)

  TTasks() = default;

  const TAdvClassInfo& ItemClass() const override { return TTask::ClassInfo(); }
  TTask* GetTask(int32_t index) const { return static_cast<TTask*>(GetObject(index)); }
};

class TFilteredTask : public TTask {
  ADV_CLASS(TFilteredTask, TTask)

  TFilteredTask();

  // The storages the task works on. Owned.
  TStorageNames& StorageNames() const { return *storage_names_; }
  // The dates, relative, absolute, times, criteria and days-of-week filters
  // hits must pass. Owned.
  THitFilters& Filters() const { return *filters_; }

  // At least one storage name is listed.
  bool HasStorages() const;

  // The task's, then no storage names and every filter cleared.
  void Clear() override;
  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 protected:
  ~TFilteredTask() override;

 private:
  void DefineStorageNames(TAdvFiler& filer, bool old_form);
  void DefineFilters(TAdvFiler& filer, bool old_form);

  TRef<TStorageNames> storage_names_;
  TRef<THitFilters> filters_;
};

// The common base of the drilldown and report tasks; a stored class of its
// own.
class TAnalysisTask : public TFilteredTask {
  ADV_CLASS(TAnalysisTask, TFilteredTask)
};
