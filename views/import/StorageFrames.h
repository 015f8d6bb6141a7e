#pragma once

// The lists of storages:
// - TfmeStorages: the open storages with their sizes and hits, sorted by
//   the clicked column, with totals in the footer;
// - TfmeSelectStorages: storage names, open or not, each with a selected
//   flag, for picking several (TStorageSelection holds the rules);
// - TfmeChooseStorageName: the same list for picking exactly one name,
//   possibly a new one.
//
// Main thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/Frames.h"
#include "views/import/StorageSelections.h"

class QToolBar;
class QAction;
class TAdvHTMLHelp;
class TQelColumn;
class TQelImageList;
class TQelItem;
class TQelView;

class TfmeStorages : public TfmeTallador {
  Q_OBJECT
 public:
  explicit TfmeStorages(QWidget* parent = nullptr);
  ~TfmeStorages() override;

  // Borrowed, given when the frame is made.
  void SetStorages(TStorages* storages);
  TStorages* Storages() const { return storages_; }
  void SetMetrics(const TMetrics* metrics) { metrics_ = metrics; }
  const TMetrics* Metrics() const { return metrics_; }

  // Nothing while a run holds the storages.
  void UpdateControls() override;
  // While a worker opens, clears or changes the storages, the list shows
  // the rows as they were when the run began and never reads a storage.
  void BeginRun();
  void EndRun();
  bool Running() const { return running_; }
  // "<b>name</b>" when plain, "<b><a>name</a></b>" (a link) otherwise.
  virtual std::string FormatName(const std::string& text, bool plain) const;
  virtual bool HasFocusedStorage() const;

  void vewStoragesData(int32_t row, TQelItem& item);
  bool vewStoragesFind(const std::string& text, int32_t& row);
  void vewStoragesColumnClick(TQelColumn* column);

  TQelView* vewStorages;

 protected:
  // The running program's open storages and units, when there is one.
  void Initialise() override;
  void resizeEvent(QResizeEvent* event) override;
  // The row's shared look: alternating colours.
  static void PaintRow(int32_t row, TQelItem& item);

  std::unique_ptr<TQelImageList> row_images_;

 private:
  struct TRunRow {
    std::vector<std::string> texts;
    int32_t image = 0;
  };

  TStorages* storages_ = nullptr;
  const TMetrics* metrics_ = nullptr;
  std::vector<TRunRow> run_rows_;
  bool running_ = false;
};

class TfmeSelectStorages : public TfmeStorages {
  Q_OBJECT
 public:
  explicit TfmeSelectStorages(QWidget* parent = nullptr);
  ~TfmeSelectStorages() override;

  TStorageSelection& Selection() { return *selection_; }
  TStorageNameSelects& Entries() const { return selection_->Entries(); }
  bool ForWrite() const { return selection_->ForWrite; }
  void SetForWrite(bool value) { selection_->ForWrite = value; }
  bool ShowAll() const { return selection_->ShowAll; }
  void SetShowAll(bool value) { selection_->ShowAll = value; }
  void SetTask(const TBatchTask* task) { selection_->SetTask(task); }
  // The batch tasks whose names are offered; the running program's tasks
  // module's unless set.
  void SetTasks(const TBatchTasks* tasks) {
    selection_->SetTasks(tasks);
    tasks_bound_ = true;
  }
  void SetStoragesFolder(const std::string& folder);
  void SetHelp(TAdvHTMLHelp* help) { help_ = help; }

  virtual void Fill();
  virtual bool Toggle(int32_t index) { return selection_->Toggle(index); }
  void ClearSelection() { selection_->ClearSelection(); }
  void SelectAll() { selection_->SelectAll(); }
  void Invert() { selection_->Invert(); }
  void Assign(const TStorageNames& names) { selection_->Assign(names); }
  bool HasSelection() const { return selection_->HasSelection(); }
  bool IsUsable(int32_t index) const { return selection_->IsUsable(index); }

  void UpdateControls() override;

  void vewStoragesData(int32_t row, TQelItem& item);
  virtual void vewStoragesStateClick(int32_t row);
  void btnAllClick();
  void btnClearClick();
  void btnInvertClick();
  virtual void btnAddClick();

  // Raised after every refresh.
  std::function<void(TfmeSelectStorages* sender)> OnRefresh;

  QToolBar* tbTasks;
  QAction* btnAdd;
  QAction* btnAddSeparator;
  QAction* btnAll;
  QAction* btnClear;
  QAction* btnInvert;

 protected:
  TfmeSelectStorages(QWidget* parent, std::unique_ptr<TStorageSelection> selection);
  // The inherited, then the running program's storages folder.
  void Initialise() override;
  // The "New Storage" dialog; after OK its name and date flag.
  bool AskNewStorage(std::string& name, bool& prefix_date);

  std::unique_ptr<TStorageSelection> selection_;
  std::unique_ptr<TQelImageList> check_images_;

 private:
  TAdvHTMLHelp* help_ = nullptr;
  bool tasks_bound_ = false;
};

class TfmeChooseStorageName : public TfmeSelectStorages {
  Q_OBJECT
 public:
  explicit TfmeChooseStorageName(QWidget* parent = nullptr);

  TStorageNameChoice& Choice() { return static_cast<TStorageNameChoice&>(*selection_); }
  TStorageNameSelect* Chosen() { return Choice().Chosen(); }

  // A state click or double click chooses the row's entry alone.
  void vewStoragesStateClick(int32_t row) override;
  void btnAddClick() override;
};
