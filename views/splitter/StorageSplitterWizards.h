#pragma once

// TwizStorageSplitter, the "Storage Splitter Wizard": the user picks an open
// storage, an output folder, a summary and optionally a group alias, reviews
// the choices, and the split runs on the split engine's worker while the
// wizard polls it with its progress frame and Stop. In task mode the wizard
// ends at the summary page: Finish keeps the choices (Choice) for a batch
// task instead of splitting.
//
// The wizard is given the open storages, the alias catalogue, the summaries'
// registry, the settings and the profiler source (all borrowed) before
// Execute; RunStorageSplitterWizard gives it the running application's.
// Main thread only; the engine's worker runs only inside RunSplit.

#include <functional>
#include <string>
#include <vector>

#include <QPixmap>

#include "controls/TalladorWizards.h"
#include "foundation/objects/AdvObjects.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TCatalogue;
class TDrilldowns;
class TGroupAccess;
class TProfilerSource;
class TQelComboBox;
class TSettings;
class TSplitEngine;
class TStorages;
class TSummaries;
class TTallador;
class TfmeProgress;

// What a task-mode run of the wizard chose.
struct TSplitChoice {
  std::string storage;  // the storage's path
  std::string summary;  // as shown: "Departments" stays so
  std::string alias;    // empty for "(no aliases)"
  std::string folder;
};

class TwizStorageSplitter : public TwizTallador {
  Q_OBJECT
 public:
  explicit TwizStorageSplitter(QWidget* owner = nullptr);
  ~TwizStorageSplitter() override;

  // Borrowed; set before Execute.
  TStorages* Storages = nullptr;
  TCatalogue* Catalogue = nullptr;
  const TDrilldowns* Drilldowns = nullptr;
  TSettings* Settings = nullptr;
  TProfilerSource* Profilers = nullptr;
  // The named path "Storages".
  std::string StoragesFolder;
  // The pages up to the summary; Finish there keeps Choice.
  bool TaskMode = false;
  const TSplitChoice& Choice() const { return choice_; }

  // Called on every polling pass of a running split (tests stop it there).
  std::function<void(TSplitEngine& engine)> OnPoll;

  // The summary kinds offered, in registry order (their names).
  static bool CanSplitBy(const std::string& summaries_class_name);

  // The inherited finish, then AfterExecute.
  void Finish() override;
  // The inherited states; then Enter presses Next, or Finish where Next is
  // hidden.
  void UpdateButtons() override;

  // Handlers, public for the tests.
  void cbStoragesChange();
  void edtOutputChange();
  void btnBrowseClick();
  void cbDrilldownChange();
  void cbAliasesChange();
  void pgStorageNext();
  void pgSummaryEnter();
  void pgSummaryNext();
  void pgProgressNext();
  void btnStopClick();

  // The wizard's own steps, public for the tests.
  void BeforeExecute() override;
  void AfterExecute() override;
  void PrepareCriteria();
  void RunSplit();
  // False for no engine or one stopped; drives the engine to its end.
  virtual bool RunEngine(TSplitEngine* engine);
  double GetProgress() const;

  TVorInnerPage* pgStorage;
  QLabel* lblStorage;
  TQelComboBox* cbStorages;
  QLabel* lblOutput;
  QLineEdit* edtOutput;
  QPushButton* btnBrowse;

  TVorInnerPage* pgCriteria;
  QLabel* lblDrilldown;
  TQelComboBox* cbDrilldown;
  QLabel* lblAliases;
  TQelComboBox* cbAliases;
  QLabel* lblNote;

  TVorInnerPage* pgSummary;
  QPlainTextEdit* memSummary;
  QLabel* lblContinue;

  TVorInnerPage* pgProgress;
  QLabel* lblInputStorageCaption;
  QLabel* lblInputStorage;
  QLabel* lblOutputFolderCaption;
  QLabel* lblOutputFolder;
  TfmeProgress* fmeProgress;
  QPushButton* btnStop;
  QLabel* lblComplete;

  bool OutputEdited() const { return output_edited_; }

 protected:
  void Initialise() override;
  void Finalise() override;

 private:
  void BuildPages();
  void FillStorages();
  void FillDrilldowns();
  std::string ShownText(const TQelComboBox& combo) const;
  void SelectByName(TQelComboBox& combo, const std::string& name);

  TRef<TSummaries> summary_;
  TRef<TGroupAccess> access_;
  TSplitEngine* engine_ = nullptr;
  bool output_edited_ = false;
  bool filling_output_ = false;
  std::vector<QPixmap> storage_images_;
  std::vector<QPixmap> summary_images_;
  TSplitChoice choice_;
};

// Runs the wizard over the application's open storages; answers whether it
// was finished. Without an open storage it refuses with its message.
bool RunStorageSplitterWizard(TTallador& app, QWidget* owner);
