/*
 * Holds the decisions and texts of the analysis wizard as functions that take plain state and
 * return the outcome. The page functions choose the next step, SaveBoxState and FinishEnabled
 * govern saving, and AnalysisSummaryText composes the closing summary. Two functions act on
 * objects instead: PreselectStorages fills the storage selection from a task, and
 * ReloadStorageFromFile refreshes a storage from disk.
 */
#include "views/analysis/AnalysisWizardRules.h"

#include <algorithm>

#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvStrings.h"
#include "model/storage/StorageLists.h"
#include "model/storage/StorageNames.h"
#include "model/storage/Storages.h"
#include "reports/tasks/DrilldownTasks.h"
#include "views/import/StorageSelections.h"

bool IsCustomAnalysis(std::string_view style_name) {
  return StringLower(style_name) == StringLower(kCustomAnalysisStyle);
}

TAnalysisPage PageAfterStyles(const TStyleChoice& choice) {
  // The saved row is tested first and wins over a style that is also marked as chosen.
  if (choice.saved_row) return TAnalysisPage::SavedAnalyses;
  if (!choice.style) return TAnalysisPage::None;
  return IsCustomAnalysis(choice.name) ? TAnalysisPage::Drilldowns : TAnalysisPage::Storages;
}

TAnalysisPage PageAfterStorages(bool saved_mode) {
  return saved_mode ? TAnalysisPage::Last : TAnalysisPage::Filtered;
}

TAnalysisPage PageAfterFirst(bool filter_only) {
  return filter_only ? TAnalysisPage::Filtered : TAnalysisPage::Styles;
}

TSaveBoxState SaveBoxState(bool saved_row_chosen, bool ticked) {
  const bool enabled = !saved_row_chosen;
  // A tick counts only while the box is offered: with the saved row chosen, even a ticked box
  // gives false for both.
  return {enabled, enabled && ticked};
}

bool FinishEnabled(bool save_ticked, std::string_view name,
                   const std::vector<std::string>& saved_names) {
  if (!save_ticked) return true;
  // Trimming serves the blank test only; the comparison below uses the name as typed, so "Daily "
  // is accepted beside a saved "Daily".
  if (StringTrim(name).empty()) return false;
  return std::find(saved_names.begin(), saved_names.end(), name) == saved_names.end();
}

std::vector<std::string> SavedAnalysisNames(const TDrilldownTasks& saved) {
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(saved.Count()));
  for (int32_t i = 0; i < saved.Count(); ++i) names.push_back(saved.GetTask(i)->Name);
  return names;
}

int32_t ChosenAfterDelete(int32_t chosen, int32_t remaining) {
  // Has to precede the clamp, whose upper bound would otherwise fall below 0, which std::clamp
  // does not allow. With 4 left, row 4 becomes 3 and row 1 stays 1.
  if (remaining <= 0) return -1;
  return std::clamp(chosen, 0, remaining - 1);
}

void PreselectStorages(TStorageSelection& selection, const TStorageNames& task_names) {
  // Emptied first, so that a saved analysis taken over on the way shows its
  // own storages rather than those of the analysis it replaced.
  selection.Entries().Clear();
  if (const TStorages* open = selection.Storages()) {
    for (int32_t i = 0; i < task_names.Count(); ++i) {
      const TStorageName& name = *task_names.GetName(i);
      // Open storages are looked up by the resolved name, but the entry is stored under the
      // unresolved name and its date-prefix flag, so the duplicate test below uses that pair.
      if (!open->Find(name.ResolvedName())) continue;
      if (selection.Entries().ExistsName(name.Name(), name.PrefixDate())) continue;
      selection.AddSelected(name.Name(), name.PrefixDate());
    }
  }
  // Runs after the task's names are in, so that they are already present and selected when the
  // list is completed.
  selection.Fill();
  // Reached with nothing selected when the task names no storage or none of those it names is
  // open.
  if (!selection.HasSelection()) selection.SelectAll();
}

namespace {

// Closes the storage's volume when the reload ends, however it ends.
class TReloadVolumeClose {
 public:
  explicit TReloadVolumeClose(TStorage& storage) : storage_(storage) {}
  TReloadVolumeClose(const TReloadVolumeClose&) = delete;
  TReloadVolumeClose& operator=(const TReloadVolumeClose&) = delete;
  ~TReloadVolumeClose() {
    // An exception leaving a destructor would end the program, so a failure to close is swallowed
    // here, even after a reload that succeeded.
    try {
      storage_.Close();
    } catch (...) {
      // The reload's own failure, when there is one, is the one reported.
    }
  }

 private:
  TStorage& storage_;
};

}  // namespace

void ReloadStorageFromFile(TStorage& storage) {
  // Declared first and so released last: the storage is still held for use while its volume is
  // being closed.
  const auto in_use = storage.Use();
  if (storage.Exists()) {
    storage.Open();
    // Created only after Open has succeeded, so a failed Open is not followed by a Close. The
    // other branch does the same after CreateNew.
    TReloadVolumeClose closes(storage);
    storage.Load();
  } else {
    storage.CreateNew();
    TReloadVolumeClose closes(storage);
    storage.Save();
  }
}

TAnalysisWizardTexts AnalysisWizardTexts(bool filter_only) {
  if (filter_only) {
    // The strings fill the struct by position, so their order must follow its fields: title, first
    // title, first text, last title, last text.
    return {"Filters", "Welcome to the Filter Wizard",
            "The wizard allows you to select which dates and drilldowns to filter.",
            "Completing the Filter Wizard",
            "Complete this wizard to keep the changes you have made to the filter."};
  }
  return {"Analysis Wizard", "Welcome to the Analysis Wizard",
          "The wizard allows you to select which dates and drilldowns to analyze.",
          "Completing the Analysis Wizard",
          "Complete this wizard to keep the changes you have made to the analysis."};
}

namespace {

void AppendSummaryBlock(std::string& text, const std::string& block) {
  if (!text.empty()) text += "<br><br>";
  text += block;
}

}  // namespace

std::string AnalysisSummaryText(const TAnalysisSummary& summary) {
  std::string text;
  // A single storage is shown by name and any other number as a count, so an empty selection reads
  // "Storages: 0".
  if (summary.storages.size() == 1) {
    text = "Storage: <b>" + EncodeHTML(summary.storages.front()) + "</b>";
  } else {
    text = "Storages: <b>" +
           RealToStringNumber(static_cast<double>(summary.storages.size()), 0) + "</b>";
  }
  if (summary.dates) {
    std::string block = "Date range: <b>" + summary.date_range + ".</b>";
    // The weekdays belong to the date block, so they are left out when no date range applies, even
    // if days_of_week is set.
    if (summary.days_of_week) block += "<br>Day of the week: <b>" + summary.week_days + ".</b>";
    AppendSummaryBlock(text, block);
  }
  if (summary.times) AppendSummaryBlock(text, "Time range: <b>" + summary.time_range + ".</b>");
  if (summary.custom_filters)
    AppendSummaryBlock(text, "Custom filters: <b>" + summary.filters + ".</b>");
  // The style goes in front only now, because AppendSummaryBlock puts its separator wherever text
  // already exists and the storages line starts the text.
  if (summary.style.empty()) return text;
  return "<b>" + EncodeHTML(summary.style) + ".</b><br><br>" + text;
}
