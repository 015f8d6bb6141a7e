#pragma once

// TwizSummaries ("Analysis Wizard"): sets up the analysis of the summaries
// dock: an analysis style or a saved analysis, the storages, and the
// filters of the filtered wizard's pages; optionally saves the result as a
// named saved analysis. In the filter-only mode ("Filters") the first page
// leads straight to the filter pages.
//
// The wizard works on a copy of the task and of the styles: the chosen
// style, a saved analysis taken over, the custom analysis' summaries and
// the filters reach the task only on Finish; Cancel leaves the task and the
// styles as they were. Deleting a saved analysis takes effect at once.
// Going on from "Storages" reloads the chosen storages from their files on
// a worker, with progress and Stop. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "views/analysis/AnalysisWizardRules.h"
#include "views/filters/WizardFiltered.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TDrilldownTask;
class TDrilldownTasks;
class TQelImageList;
class TQelItem;
class TQelView;
class TStorage;
class TStorages;
class TStyle;
class TStyles;
class TfmeDrilldowns;
class TfmeSelectStorages;
class TfmeStyles;
class TStorageSelection;

// The storages chosen in `selection` and the filters of the wizard's pages,
// for the summary on a filtered wizard's last page.
TAnalysisSummary FilteredWizardSummary(TwizFiltered& wizard, TStorageSelection& selection);

class TwizSummaries : public TwizFiltered {
  Q_OBJECT
 public:
  explicit TwizSummaries(QWidget* owner = nullptr);
  ~TwizSummaries() override;

  // Given before Execute, all borrowed: the dock's analysis task, the
  // drilldown module's styles, the saved analyses of the settings, the open
  // storages.
  void SetTask(TDrilldownTask* task);
  TDrilldownTask* GetTask() const { return target_; }
  void SetStyles(const TStyles* styles);
  void SetSavedAnalyses(TDrilldownTasks* saved) { saved_ = saved; }
  TDrilldownTasks* SavedAnalyses() const { return saved_; }
  void SetStorages(TStorages* storages) { storages_ = storages; }
  // Before Initialise.
  bool FilterOnly = false;

  // "Start analysis immediately." is ticked.
  bool StartAnalysis() const;
  bool SavedMode() const { return saved_mode_; }
  int32_t ChosenSaved() const { return chosen_saved_; }
  // The copy the pages edit until Finish.
  TDrilldownTask* WorkingTask() const { return work_.get(); }
  // The chosen style, from the wizard's copy of the styles; none.
  TStyle* ChosenStyle() const;
  // The open storages of the selected entries.
  std::vector<TStorage*> SelectedStorages() const;

  void Finish() override;
  // The current page's next page becomes "Selection".
  void GoToSelection();

  TVorInnerPage* pgStyles;
  TfmeStyles* fmeStyles;
  TVorInnerPage* pgSavedAnalyses;
  TQelView* vewSavedAnalyses;
  QPushButton* btnDelete;
  TVorInnerPage* pgDrilldowns;
  TfmeDrilldowns* fmeDrilldowns;
  TVorInnerPage* pgStorages;
  TfmeSelectStorages* fmeStorages;
  TQelCheckBox* chkAnalysis;
  TQelCheckBox* chkSaveAnalysis;
  QLabel* lblSaveAnalysis;
  QLineEdit* edtSaveAnalysis;

  // Page handlers, public for the tests' walks.
  void pgStylesRefresh();
  void pgStylesNext();
  void pgSavedAnalysesRefresh();
  void pgSavedAnalysesNext();
  void vewSavedAnalysesData(int32_t row, TQelItem& item);
  void vewSavedAnalysesSelect(int32_t row);
  void btnDeleteClick();
  void pgDrilldownsEnter();
  void pgDrilldownsLeave();
  void pgDrilldownsRefresh();
  // The drilldowns frame changed: Next while a chosen summary is available.
  void fmeDrilldownsRefresh();
  void pgStoragesRefresh();
  void pgStoragesNext();
  void pgDatesBack();
  void pgLastRefresh();
  void chkSaveAnalysisClick();
  void edtSaveAnalysisChange();

 protected:
  void Initialise() override;
  void Finalise() override;
  void BeforeExecute() override;
  void AfterExecute() override;
  std::string GetSummaryText() override;
  void pgPeriodsNext() override;

 private:
  void BuildPages();
  void BuildLastPage();
  void WirePages();
  void ApplyModeTexts();
  // The filters, storages and style of the pages written into the copy.
  void StorePages();
  TVorPage* PageOf(TAnalysisPage page);
  void UpdateSaveBox();
  // Reloads each storage from its file on a worker; false when stopped.
  bool ReloadStorages(const std::vector<TStorage*>& storages);
  void BackFromLast();

  TDrilldownTask* target_ = nullptr;
  TRef<TDrilldownTask> work_;
  TRef<TStyles> styles_;
  TDrilldownTasks* saved_ = nullptr;
  TStorages* storages_ = nullptr;
  bool saved_mode_ = false;
  int32_t chosen_saved_ = -1;
  std::unique_ptr<TQelImageList> radio_images_;
};
