/*
 * Keeps the names a user can pick storages from, decides which may be picked and turns entries
 * into row cells. Fill merges the names of several sources into the existing entries, removes
 * flags that no longer hold and sorts. IsUsable is the single test behind picking, inverting and
 * drawing, so a change there reaches them all. An index is good only until the next Fill, which is
 * why the single choice remembers its entry by pointer. The storages, tasks and metrics are
 * borrowed and may be null.
 */
#include "views/import/StorageSelections.h"

#include "app/tasks/BatchTasks.h"
#include "app/tasks/TaskItems.h"
#include "foundation/objects/AsciiCase.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvStrings.h"
#include "model/selection/Metrics.h"
#include "model/storage/StorageLists.h"
#include "model/storage/StorageNames.h"
#include "model/storage/StorageWorkFiles.h"
#include "model/storage/Storages.h"
#include "reports/tasks/InputTasks.h"
#include "reports/tasks/ReportTasks.h"

// Without metrics the cells fall back to size unit 2 and count unit 0, so a list can be drawn
// before any settings are known.
TStorageFigures FiguresOfStorage(const TStorage& storage, const TMetrics* metrics) {
  const int32_t size_unit = metrics ? metrics->SizeUnit : 2;
  const int32_t count_unit = metrics ? metrics->HitsFormat : 0;
  return {FormatSize(size_unit, storage.GetSize()),
          FormatSize(size_unit, storage.GetUsed()) + " / " +
              FormatSize(size_unit, storage.GetInputSize()),
          FormatCountColumn(count_unit, static_cast<int64_t>(storage.GetHits()))};
}

TStorageSelection::TStorageSelection() : entries_(MakeRef<TStorageNameSelects>()) {}

TStorageSelection::~TStorageSelection() = default;

int32_t TStorageSelection::Count() const { return entries_->Count(); }

TStorageNameSelect* TStorageSelection::Entry(int32_t index) const {
  return entries_->GetSelect(index);
}

bool TStorageSelection::NamesTheStorageOf(const std::string& path) const {
  // A plain name, a name without extension or another case names the file
  // the open storages would find for it; a dated name is another storage
  // each day.
  if (!storages_) return false;
  // Both sides go through the same Path call, so "web" and a full path count as one storage when
  // the open storages resolve "web" to that path.
  const std::string target = storages_->Path(path);
  for (int32_t i = 0; i < Count(); ++i) {
    const TStorageNameSelect& entry = *Entry(i);
    if (entry.PrefixDate() || entry.HasDatePattern()) continue;
    if (AsciiEqualsIgnoreCase(storages_->Path(entry.Name()), target)) return true;
  }
  return false;
}

// The exact test on name and date flag runs first; the path test then catches other spellings of
// the same file. A dated name skips the path test.
void TStorageSelection::AddMissing(const std::string& name, bool prefix_date) {
  if (name.empty() || entries_->ExistsName(name, prefix_date)) return;
  if (!prefix_date && NamesTheStorageOf(name)) return;
  entries_->AddSelect(name, prefix_date, false);
}

// Every name goes through AddMissing, so one used by several jobs of the task is listed once.
void TStorageSelection::AddTaskNames(const TBatchTask& task) {
  const auto add_names = [this](const TStorageNames& names) {
    for (int32_t i = 0; i < names.Count(); ++i) {
      AddMissing(names.GetName(i)->Name(), names.GetName(i)->PrefixDate());
    }
  };
  const TTaskImportIntoNewStorages& imports = task.ImportIntoNewStorages();
  for (int32_t i = 0; i < imports.Count(); ++i) {
    const TStorageName& name = imports.GetItem(i)->StorageName();
    AddMissing(name.Name(), name.PrefixDate());
  }
  add_names(task.Check().StorageNames());
  add_names(task.Reload().StorageNames());
  const TTaskSplitStorages& splits = task.SplitStorages();
  for (int32_t i = 0; i < splits.Count(); ++i) {
    const TStorageName& name = splits.GetItem(i)->StorageName();
    AddMissing(name.Name(), name.PrefixDate());
  }
  const TTaskResolveIPs& resolves = task.ResolveIps();
  for (int32_t i = 0; i < resolves.Count(); ++i) add_names(resolves.GetItem(i)->Storages());
  const TReportTasks& reports = task.Reports();
  for (int32_t i = 0; i < reports.Count(); ++i) add_names(reports.GetTask(i)->StorageNames());
}

// Existing entries stay, with their flags, so a refresh keeps the user's picks. Nothing is removed
// either: a storage closed since the last fill remains listed.
void TStorageSelection::Fill() {
  if (storages_) {
    for (int32_t i = 0; i < storages_->Count(); ++i) AddMissing(storages_->GetStorage(i)->Path(), false);
  }
  if (ShowAll) {
    for (const std::string& file : StorageFilesOfFolder(storages_folder_)) AddMissing(file, false);
    if (task_) AddTaskNames(*task_);
    if (tasks_) {
      for (int32_t i = 0; i < tasks_->Count(); ++i) AddTaskNames(*tasks_->GetTask(i));
    }
  }
  // With ForWrite and ShowAll both off, a storage that was closed or has lost its hits since it
  // was picked loses its flag here.
  for (int32_t i = 0; i < Count(); ++i) {
    if (!IsUsable(i)) Entry(i)->SetSelected(false);
  }
  entries_->Sort();
}

TStorage* TStorageSelection::StorageOf(int32_t index) const {
  if (!storages_ || !ValidIndex(index)) return nullptr;
  const TStorageNameSelect* entry = Entry(index);
  // A dated name stands for a different storage each day.
  if (entry->PrefixDate() || entry->HasDatePattern()) return nullptr;
  return storages_->Find(entry->Name());
}

bool TStorageSelection::IsUsable(int32_t index) const {
  if (!ValidIndex(index)) return false;
  if (ForWrite || ShowAll) return true;
  const TStorage* storage = StorageOf(index);
  return storage && storage->GetHits() > 0;
}

bool TStorageSelection::Toggle(int32_t index) {
  if (!ValidIndex(index)) return false;
  TStorageNameSelect* entry = Entry(index);
  // Unselecting comes before the usability test, so an entry that became unusable while selected
  // can still be switched off.
  if (entry->Selected()) {
    entry->SetSelected(false);
    return true;
  }
  if (!IsUsable(index)) return false;
  entry->SetSelected(true);
  return true;
}

void TStorageSelection::ClearSelection() {
  for (int32_t i = 0; i < Count(); ++i) Entry(i)->SetSelected(false);
}

void TStorageSelection::SelectAll() {
  for (int32_t i = 0; i < Count(); ++i) Entry(i)->SetSelected(IsUsable(i));
}

void TStorageSelection::Invert() {
  for (int32_t i = 0; i < Count(); ++i) Entry(i)->SetSelected(IsUsable(i) && !Entry(i)->Selected());
}

bool TStorageSelection::HasSelection() const { return entries_->GetSelectedCount() > 0; }

void TStorageSelection::Assign(const TStorageNames& names) {
  entries_->Clear();
  for (int32_t i = 0; i < names.Count(); ++i) {
    entries_->AddSelect(names.GetName(i)->Name(), names.GetName(i)->PrefixDate(), false);
  }
}

int32_t TStorageSelection::AddSelected(const std::string& name, bool prefix_date) {
  return entries_->AddSelect(name, prefix_date, true);
}

// The index must be valid. The name is escaped because the cell is shown as HTML, where a "&" in a
// file name would otherwise be read as markup.
std::string TStorageSelection::RowName(int32_t index) const {
  std::string relative;
  Entry(index)->GetRelativeName(storages_folder_, relative);
  return EncodeHTML(relative);
}

TStorageFigures TStorageSelection::RowFigures(int32_t index) const {
  const TStorage* storage = StorageOf(index);
  if (!storage) return {"-", "-", "-"};
  return FiguresOfStorage(*storage, metrics_);
}

// A selected entry that is unusable gives 2 x 1 + 1 = 3, a selected usable one 2.
int32_t TStorageSelection::RowState(int32_t index) const {
  return 2 * (Entry(index)->Selected() ? 1 : 0) + (IsUsable(index) ? 0 : 1);
}

// Either flag alone makes every valid entry usable; a name with no open storage can thus be
// chosen.
TStorageNameChoice::TStorageNameChoice() {
  ShowAll = true;
  ForWrite = true;
}

void TStorageNameChoice::Choose(int32_t index) {
  if (!ValidIndex(index)) return;
  ClearSelection();
  // The entry is kept by pointer since sorting moves indexes. An invalid index has returned above
  // and leaves the former choice alone.
  chosen_ = Entry(index);
  chosen_->SetSelected(true);
}

void TStorageNameChoice::Fill() {
  TStorageSelection::Fill();
  // Finds the chosen entry wherever the sort put it; with nothing chosen no entry matches and all
  // end unselected.
  for (int32_t i = 0; i < Count(); ++i) Entry(i)->SetSelected(Entry(i) == chosen_);
}

int32_t TStorageNameChoice::RowState(int32_t index) const {
  if (!IsUsable(index)) return 3;
  return Entry(index)->Selected() ? 1 : 0;
}

void TStorageNameChoice::AddChosen(const std::string& name, bool prefix_date) {
  const int32_t index = AddSelected(name, prefix_date);
  if (index >= 0) Choose(index);
}

void TStorageNameChoice::Assign(const TStorageNames& names) {
  // Dropped first, because the inherited Assign clears the entries this pointer borrows from.
  chosen_ = nullptr;
  TStorageSelection::Assign(names);
}
