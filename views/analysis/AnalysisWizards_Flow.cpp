// The analysis wizard's loading, saving and page flow.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "controls/CheckBoxes.h"
#include "controls/QelView.h"
#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvFileRoutines.h"
#include "model/selection/Criteria.h"
#include "model/selection/HitFilters.h"
#include "model/selection/PeriodFilters.h"
#include "model/selection/StringSets.h"
#include "model/selection/ValueFilters.h"
#include "model/storage/StorageLists.h"
#include "model/storage/StorageNames.h"
#include "model/storage/Storages.h"
#include "model/summaries/Drilldowns.h"
#include "reports/tasks/DrilldownTasks.h"
#include "reports/templates/Styles.h"
#include "views/analysis/AnalysisWizards.h"
#include "views/analysis/StyleFrames.h"
#include "views/docks/WorkProgressDialogs.h"
#include "views/drilldowns/DrilldownFrames.h"
#include "views/filters/CriteriaFrames.h"
#include "views/filters/FrameAbsolute.h"
#include "views/filters/FrameCheckboxDays.h"
#include "views/filters/FrameRelative.h"
#include "views/filters/FrameSelectPeriods.h"
#include "views/filters/FrameTimes.h"
#include "views/import/StorageFrames.h"

namespace {

constexpr const char* kNeedStorage = "You need to select at least one storage to continue.";
constexpr const char* kNoMoreSaved =
    "There are no more Saved Analyses. Please go back and select a different Analysis";
// Red is the low byte here: F0, F0 and FF, read from low to high, are red, green and blue.
constexpr TColor kSavedOddRowColour = 0xFFF0F0;  // RGB 240, 240, 255

}  // namespace

// ---- Loading and saving ----------------------------------------------------

void TwizSummaries::BeforeExecute() {
  // Loads the pages from work_. It runs before the wizard is shown and again from
  // pgSavedAnalysesNext, so it must overwrite what the pages held. The storages and metrics are
  // set before the preselection that works on them, and the styles before a style is selected
  // among them.
  TwizFiltered::BeforeExecute();
  fmeStorages->SetStorages(storages_);
  fmeStorages->Selection().SetStorages(storages_);
  // Names are shown relative to the storages' folder.
  if (storages_) fmeStorages->SetStoragesFolder(storages_->Folder());
  fmeStorages->SetMetrics(Metrics);
  fmeStorages->Selection().SetMetrics(Metrics);
  PreselectStorages(fmeStorages->Selection(), work_->StorageNames());
  fmeDrilldowns->SetDrilldowns(Drilldowns);
  fmeStyles->SetStyles(styles_.get());
  fmeStyles->SetHasSaved(saved_ && saved_->Count() > 0);
  fmeStyles->SelectStyle(&work_->Style());
  TStyle* chosen = fmeStyles->GetStyle();
  // The custom style takes the summaries of the task, so the "Custom Analysis" page opens with
  // what the task holds and not with the list the style came with.
  if (chosen && IsCustomAnalysis(chosen->Name())) {
    chosen->Clear();
    chosen->IncludeAll(work_->Style());
  }
  UpdateSaveBox();
}

// Writes the pages into work_. The names are cleared and rebuilt from the selected entries, so
// running this from both Finish and AfterExecute leaves no storage listed twice.
void TwizSummaries::StorePages() {
  TwizFiltered::AfterExecute();
  TStorageNames& names = work_->StorageNames();
  names.Clear();
  TStorageSelection& selection = fmeStorages->Selection();
  for (int32_t i = 0; i < selection.Count(); ++i) {
    const TStorageNameSelect& entry = *selection.Entry(i);
    if (entry.Selected()) names.AddNew(entry.Name(), entry.PrefixDate());
  }
  // A saved analysis taken over keeps its own summaries.
  if (!saved_mode_) {
    if (const TStyle* style = ChosenStyle()) work_->Style().Assign(style);
  }
}

void TwizSummaries::AfterExecute() {
  StorePages();
  if (target_) target_->Assign(work_.get());
}

void TwizSummaries::Finish() {
  // A disabled box can still be ticked, so both states are checked. The name isn't tested here;
  // pgLastRefresh does that by enabling or disabling Finish.
  if (saved_ && chkSaveAnalysis->isEnabled() && chkSaveAnalysis->isChecked()) {
    // The pages have to be stored before the copy is taken, or the saved analysis would miss their
    // latest state. The copy is a task of its own, so later changes to work_ don't reach it.
    StorePages();
    TRef<TDrilldownTask> copy = MakeRef<TDrilldownTask>();
    copy->Assign(work_.get());
    copy->Name = edtSaveAnalysis->text().toStdString();
    saved_->Add(copy.release());
  }
  TwizFiltered::Finish();
}

void TwizSummaries::GoToSelection() {
  if (TVorPage* page = Current()) page->NextPage = pgSelection;
}

// ---- "Select Analysis" and "Select Saved Analysis" -------------------------

void TwizSummaries::pgStylesRefresh() {
  fmeStyles->UpdateControls();
  // On the saved analyses row ChosenStyle() is null, so Next depends there on whether anything is
  // saved.
  if (Current() == pgStyles)
    SetNextEnabled(fmeStyles->IsSavedChosen() ? fmeStyles->HasSaved() : ChosenStyle() != nullptr);
}

void TwizSummaries::UpdateSaveBox() {
  // The row alone isn't enough: once a saved analysis is taken over, BeforeExecute moves the
  // choice in fmeStyles to a style row, and only saved_mode_ still tells that a saved analysis is
  // in use.
  const TSaveBoxState state = SaveBoxState(fmeStyles->IsSavedChosen() || saved_mode_,
                                           chkSaveAnalysis->isChecked());
  chkSaveAnalysis->setEnabled(state.box_enabled);
  lblSaveAnalysis->setEnabled(state.name_enabled);
  edtSaveAnalysis->setEnabled(state.name_enabled);
}

void TwizSummaries::pgStylesNext() {
  // The copy takes the style; the task only on Finish.
  if (const TStyle* style = ChosenStyle()) work_->Style().Assign(style);
  // Reset on each pass, so that someone who goes back from the saved analyses and picks a style
  // leaves saved mode.
  saved_mode_ = false;
  TStyleChoice choice;
  // With an empty style list row 0 is the saved analyses row, so it counts as chosen even when
  // nothing is saved; HasSaved() rules that out.
  choice.saved_row = fmeStyles->IsSavedChosen() && fmeStyles->HasSaved();
  if (const TStyle* style = ChosenStyle()) {
    choice.style = true;
    choice.name = style->Name();
  }
  const TAnalysisPage next = PageAfterStyles(choice);
  if (next == TAnalysisPage::SavedAnalyses) {
    chkSaveAnalysis->SetChecked(false);
    saved_mode_ = true;
  }
  pgStyles->NextPage = PageOf(next);
  // Has to follow the change of saved_mode_, which it reads.
  UpdateSaveBox();
}

void TwizSummaries::pgSavedAnalysesRefresh() {
  const int32_t count = saved_ ? saved_->Count() : 0;
  btnDelete->setEnabled(count > 0);
  if (count == 0) {
    if (Current() == pgSavedAnalyses) SetNextEnabled(false);
    // With nothing left to choose, the saved analyses row is disabled and the choice moves to row
    // 0, so that going back doesn't show a disabled row as chosen.
    fmeStyles->SetHasSaved(false);
    fmeStyles->SetChosen(0);
  } else if (Current() == pgSavedAnalyses) {
    SetNextEnabled(true);
  }
  vewSavedAnalyses->SetItemCount(count);
  vewSavedAnalyses->viewport()->update();
}

void TwizSummaries::vewSavedAnalysesData(int32_t row, TQelItem& item) {
  if (!saved_ || row < 0 || row >= saved_->Count()) return;
  item.Captions()->Add(EncodeHTML(saved_->GetTask(row)->Name));
  // States 1 and 0 are the radio images on and off. With chosen_saved_ at 2, row 2 gets 1 on the
  // plain window colour, and row 3 gets 0 on the tinted one.
  item.State = row == chosen_saved_ ? 1 : 0;
  item.Color = row % 2 ? kSavedOddRowColour : clWindow;
}

void TwizSummaries::vewSavedAnalysesSelect(int32_t row) {
  // A row outside the list keeps the earlier choice.
  if (!saved_ || row < 0 || row >= saved_->Count()) return;
  chosen_saved_ = row;
  pgSavedAnalyses->Refresh();
}

void TwizSummaries::btnDeleteClick() {
  if (!saved_ || chosen_saved_ < 0 || chosen_saved_ >= saved_->Count()) return;
  // Deleted from the settings' list at once, whatever ends the wizard.
  saved_->Remove(saved_->GetTask(chosen_saved_));
  // Called after the removal, because it needs the old row together with the new count to find a
  // row that fits the shortened list.
  chosen_saved_ = ChosenAfterDelete(chosen_saved_, saved_->Count());
  if (saved_->Count() == 0) ShowInformation(kNoMoreSaved, 0);
  pgSavedAnalyses->Refresh();
}

void TwizSummaries::pgSavedAnalysesNext() {
  if (saved_ && chosen_saved_ >= 0 && chosen_saved_ < saved_->Count()) {
    // Replaces the whole working copy, including a style copied by pgStylesNext, while the saved
    // analysis itself stays untouched by later edits.
    work_->Assign(saved_->GetTask(chosen_saved_));
    // The pages show what the saved analysis holds.
    BeforeExecute();
  }
  pgSavedAnalyses->NextPage = pgStorages;
}

// ---- "Custom Analysis" -----------------------------------------------------

void TwizSummaries::pgDrilldownsEnter() {
  // The frame's set is filled from the chosen style on entry and written back by
  // pgDrilldownsLeave. That style belongs to the wizard's copy; StorePages later carries it into
  // work_.
  TStringSet& chosen = fmeDrilldowns->Chosen();
  chosen.Clear();
  if (const TStyle* style = ChosenStyle()) chosen.IncludeAll(*style);
  pgDrilldownsRefresh();
}

void TwizSummaries::pgDrilldownsLeave() {
  TStyle* style = ChosenStyle();
  if (!style) return;
  style->Clear();
  style->IncludeAll(fmeDrilldowns->Chosen());
}

void TwizSummaries::pgDrilldownsRefresh() { fmeDrilldowns->UpdateControls(); }

void TwizSummaries::fmeDrilldownsRefresh() {
  if (Current() == pgDrilldowns) SetNextEnabled(fmeDrilldowns->AnyChosenAvailable());
}

// ---- "Storages" ------------------------------------------------------------

void TwizSummaries::pgStoragesRefresh() {
  fmeStorages->UpdateControls();
  if (Current() == pgStorages) SetNextEnabled(fmeStorages->HasSelection());
}

// Stop is looked at between storages, so one being loaded is finished first. With three storages
// the progress goes 0, 1, 2 and finally 3 of 3.
bool TwizSummaries::ReloadStorages(const std::vector<TStorage*>& storages) {
  const auto reload = [storages](TWorkAction& action) {
    const auto total = static_cast<int64_t>(storages.size());
    for (int64_t i = 0; i < total; ++i) {
      if (action.Stopped()) return;
      action.SetProgress(i, total);
      TStorage& storage = *storages[static_cast<std::size_t>(i)];
      ReloadStorageFromFile(storage);
    }
    action.SetProgress(total, total);
  };
  fmeStorages->BeginRun();
  // The destructor pairs BeginRun with EndRun on every way out, including an exception, and only
  // after RunWorkWithProgress has returned.
  struct TEndRun {
    TfmeSelectStorages* frame;
    ~TEndRun() { frame->EndRun(); }
  } end_run{fmeStorages};
  return RunWorkWithProgress(this, GetTitle(), "Loading the selected storages ...", reload, true);
}

void TwizSummaries::pgStoragesNext() {
  // Cleared first, so that a missing selection or a stopped reload doesn't leave the next page
  // from an earlier pass.
  pgStorages->NextPage = nullptr;
  if (!fmeStorages->HasSelection()) {
    ShowInformation(kNeedStorage, 0);
    return;
  }
  if (!ReloadStorages(SelectedStorages())) return;
  fmeStorages->UpdateControls();
  if (PageAfterStorages(saved_mode_) == TAnalysisPage::Last) {
    pgStorages->NextPage = pgLast;
  } else {
    GoToSelection();
  }
}

// ---- The filter pages ------------------------------------------------------

void TwizSummaries::pgPeriodsNext() {
  TwizFiltered::pgPeriodsNext();
  // A ticked custom box counts only while it isn't hidden, and a base handler that set no next
  // page is left as it is.
  if (!pgPeriods->NextPage || cbxDateCustom->isHidden() || !cbxDateCustom->isChecked()) return;
  pgPeriods->NextPage = pgDates;
  // Emptied before filling, so that passing this page twice doesn't add the storages twice. The
  // periods are loaded once all storages are in.
  fmeDates->ClearStorages();
  for (TStorage* storage : SelectedStorages()) fmeDates->AddStorage(storage);
  fmeDates->LoadPeriods();
}

void TwizSummaries::BackFromLast() {
  // The base picks its page first, and the cases below override it. Saved mode returns to
  // "Storages"; a custom date range puts pgDates between the last page and pgPeriods.
  OutputPageBack();
  if (saved_mode_ && !FilterOnly) {
    pgLast->BackPage = pgStorages;
    chkSaveAnalysis->SetChecked(false);
    return;
  }
  if (pgLast->BackPage == pgPeriods && cbxDateCustom->isChecked() && Current() != pgDates)
    pgLast->BackPage = pgDates;
}

void TwizSummaries::pgDatesBack() { pgDates->BackPage = pgPeriods; }

// ---- The last page ---------------------------------------------------------

void TwizSummaries::pgLastRefresh() {
  UpdateSaveBox();
  if (Current() != pgLast) return;
  // A tick in a disabled box doesn't count, so in that case the name has no say in whether Finish
  // is available.
  const bool save = chkSaveAnalysis->isEnabled() && chkSaveAnalysis->isChecked();
  SetFinishEnabled(FinishEnabled(save, edtSaveAnalysis->text().toStdString(),
                                 saved_ ? SavedAnalysisNames(*saved_) : std::vector<std::string>{}));
}

void TwizSummaries::chkSaveAnalysisClick() { pgLast->Refresh(); }

void TwizSummaries::edtSaveAnalysisChange() { pgLast->Refresh(); }

TAnalysisSummary FilteredWizardSummary(TwizFiltered& wizard, TStorageSelection& selection) {
  TAnalysisSummary summary;
  for (int32_t i = 0; i < selection.Count(); ++i) {
    const TStorageNameSelect& entry = *selection.Entry(i);
    if (entry.Selected()) {
      summary.storages.push_back(TwizFiltered::StorageNameOf(entry.DisplayName()));
    }
  }
  // The descriptions below are read from the frames' filters, so the controls have to be saved
  // into them first.
  wizard.fmeAbsolute->SaveControls();
  wizard.fmeRelative->SaveControls();
  wizard.fmeWeekDays->SaveControls();
  summary.dates = wizard.chkDates->isChecked();
  // A custom range stands alone: the days of the week are filled in only for a relative or
  // absolute range.
  if (wizard.cbxDateCustom->isChecked()) {
    summary.date_range = wizard.fmeDates->Filter().GetDescription();
  } else {
    summary.date_range = wizard.cbxDateRelative->isChecked()
                             ? wizard.fmeRelative->Filter().GetDescription()
                             : wizard.fmeAbsolute->Filter().GetDescription();
    summary.days_of_week = wizard.cbxDateDaysOfWeek->isChecked();
    summary.week_days = wizard.fmeWeekDays->Filter().GetDescription();
  }
  summary.times = wizard.chkTimes->isChecked();
  summary.time_range = wizard.fmeTimes->Filter().GetDescription();
  summary.custom_filters = wizard.chkAdvanced->isChecked();
  summary.filters = wizard.fmeCriteria->Criteria().GetNames();
  return summary;
}

std::string TwizSummaries::GetSummaryText() {
  TAnalysisSummary summary = FilteredWizardSummary(*this, fmeStorages->Selection());
  // In saved mode the name comes from work_, as the style shown in fmeStyles may be just the
  // fallback to row 0.
  if (saved_mode_) {
    summary.style = work_->Style().Name();
  } else if (const TStyle* style = ChosenStyle()) {
    summary.style = style->Name();
  }
  return AnalysisSummaryText(summary);
}
