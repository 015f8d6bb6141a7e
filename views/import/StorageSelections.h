#pragma once

// TStorageSelection: the storage names a user picks storages from, each
// with a selected flag, and the rules of picking, with no widget. A name is
// usable when the list is for writing or shows every storage; otherwise
// only a storage that is open and holds hits can be picked. The list is
// filled from the open storages and, when it shows every storage, from the
// storage files of the storages folder and the storage names batch tasks
// use. Owned entries; the open storages and tasks are borrowed.
//
// Main thread.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/objects/AdvObjects.h"

class TBatchTask;
class TBatchTasks;
class TMetrics;
class TStorage;
class TStorageNameSelect;
class TStorageNameSelects;
class TStorageNames;
class TStorages;

// The cells of an open storage's figures: its stored size, its inputs'
// bytes read " / " their total size, and its hits.
struct TStorageFigures {
  std::string size;
  std::string logs;
  std::string hits;
};
TStorageFigures FiguresOfStorage(const TStorage& storage, const TMetrics* metrics);

class TStorageSelection {
 public:
  TStorageSelection();
  virtual ~TStorageSelection();
  TStorageSelection(const TStorageSelection&) = delete;
  TStorageSelection& operator=(const TStorageSelection&) = delete;

  // Borrowed; set by the owner.
  void SetStorages(TStorages* storages) { storages_ = storages; }
  TStorages* Storages() const { return storages_; }
  void SetMetrics(const TMetrics* metrics) { metrics_ = metrics; }
  void SetStoragesFolder(std::string folder) { storages_folder_ = std::move(folder); }
  const std::string& StoragesFolder() const { return storages_folder_; }
  // The batch tasks whose storage names are offered; borrowed, may be none.
  void SetTasks(const TBatchTasks* tasks) { tasks_ = tasks; }
  // One more task whose names are offered (the task being edited).
  void SetTask(const TBatchTask* task) { task_ = task; }

  bool ForWrite = false;
  bool ShowAll = false;

  TStorageNameSelects& Entries() const { return *entries_; }
  int32_t Count() const;
  TStorageNameSelect* Entry(int32_t index) const;

  // Adds what is missing (unselected): the open storages, then with
  // ShowAll the storage files of the storages folder and the task names;
  // unselects every unusable entry and sorts.
  virtual void Fill();
  // A valid entry, usable (ForWrite, ShowAll, or an open storage with hits).
  bool IsUsable(int32_t index) const;
  // A selected entry is unselected, a usable one selected; false for an
  // invalid index or an entry that may not be selected.
  bool Toggle(int32_t index);
  void ClearSelection();
  // Every usable entry selected, the others not.
  void SelectAll();
  // Every usable entry flipped, the others unselected.
  void Invert();
  bool HasSelection() const;
  // The entries become copies of the names, unselected.
  virtual void Assign(const TStorageNames& names);
  // Adds a selected name; its index.
  int32_t AddSelected(const std::string& name, bool prefix_date);

  // The open storage an entry names; none.
  TStorage* StorageOf(int32_t index) const;
  // Row cells: the entry's display name relative to the storages folder,
  // escaped; the open storage's figures or "-" each.
  std::string RowName(int32_t index) const;
  TStorageFigures RowFigures(int32_t index) const;
  // 0 usable, 1 not.
  int32_t RowImage(int32_t index) const { return IsUsable(index) ? 0 : 1; }
  // 2 x selected + 1 when unusable: 0 to 3.
  virtual int32_t RowState(int32_t index) const;

 protected:
  bool ValidIndex(int32_t index) const { return index >= 0 && index < Count(); }

 private:
  // Adds the name unselected unless an entry names the same storage.
  void AddMissing(const std::string& name, bool prefix_date);
  // Whether an undated entry names the storage file that `path` names.
  bool NamesTheStorageOf(const std::string& path) const;
  void AddTaskNames(const TBatchTask& task);

  TRef<TStorageNameSelects> entries_;
  TStorages* storages_ = nullptr;
  const TMetrics* metrics_ = nullptr;
  const TBatchTasks* tasks_ = nullptr;
  const TBatchTask* task_ = nullptr;
  std::string storages_folder_;
};

// The same list for choosing exactly one name, possibly a new one: every
// storage is shown and may be written; the chosen entry is the one
// selected.
class TStorageNameChoice : public TStorageSelection {
 public:
  TStorageNameChoice();

  // Borrowed from the entries; none.
  TStorageNameSelect* Chosen() const { return chosen_; }
  // The entry becomes the chosen and only selected one (none: nothing).
  void Choose(int32_t index);
  // The inherited fill, then the chosen entry alone selected.
  void Fill() override;
  // The selected flag (0 or 1), 3 when unusable.
  int32_t RowState(int32_t index) const override;
  // A name added by "Add" becomes the chosen one.
  void AddChosen(const std::string& name, bool prefix_date);
  // The inherited assign; nothing chosen.
  void Assign(const TStorageNames& names) override;

 private:
  TStorageNameSelect* chosen_ = nullptr;
};
