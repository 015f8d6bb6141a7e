// The Aliases dock's unassigned list: built on a worker as a long action,
// filtered, and assigned to groups by menu, double click or drag.

#include <algorithm>
#include <atomic>

#include <QLineEdit>
#include <QSplitter>

#include "app/Settings.h"
#include "app/modules/AliasesModules.h"
#include "app/modules/StoragesModules.h"
#include "controls/LifeCycles.h"
#include "controls/QelColumns.h"
#include "controls/QelView.h"
#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/support/AdvStrings.h"
#include "foundation/widgets/QtStrings.h"
#include "model/selection/Catalogues.h"
#include "model/selection/GroupAliases.h"
#include "model/selection/Metrics.h"
#include "model/storage/References.h"
#include "model/storage/StorageLists.h"
#include "model/storage/Storages.h"
#include "model/summaries/Levels.h"
#include "model/summaries/Summaries.h"
#include "reports/tasks/ReportModules.h"
#include "views/aliases/AliasesDockRules.h"
#include "views/aliases/AliasesDocks.h"
#include "views/aliases/DontShowAgainDialogs.h"
#include "views/aliases/UnassignedBuilders.h"

namespace {

// Maps the kind of names a summary holds to the matching dictionary of one storage. None gives
// null, and both callers also skip a null dictionary, so a storage without one adds no names.
const TReference* UnassignedDictionary(const TStorage& storage, TUnassignedDictionary which) {
  switch (which) {
    case TUnassignedDictionary::Extensions:
      return storage.Extensions();
    case TUnassignedDictionary::Sources:
      return storage.Sources();
    case TUnassignedDictionary::Destinations:
      return storage.Destinations();
    case TUnassignedDictionary::Agents:
      return storage.Agents();
    case TUnassignedDictionary::SourceIPs:
      return storage.SourceIP();
    case TUnassignedDictionary::DestinationIPs:
      return storage.DestinationIP();
    case TUnassignedDictionary::None:
      break;
  }
  return nullptr;
}

}  // namespace

// Reads level 0, the top of the analysis, and not the level now shown, which is what ResolveIPs
// uses. Without a report module, a level or a summary of that name the answer is null, which
// callers treat as no names.
TSummaries* TdckAliases::UnassignedAnalysisSummaries(std::string_view summary) const {
  TReportModule* report = ReportModule();
  TLevel* first =
      report && report->Levels().GetCount() > 0 ? report->Levels().GetLevel(0) : nullptr;
  TSummaries* collection = first ? first->GetSummariesByName(summary) : nullptr;
  // A department summary reads the summary of its members.
  if (collection && !collection->IsHitFed()) {
    // When the source summary is not found, the department summary itself stays the answer, so its
    // own names are read.
    if (TSummaries* source = first->GetSummariesByName(collection->GetSourceName()))
      collection = source;
  }
  return collection;
}

// Gives the builder its progress total, so it must count the same entries that
// ReadUnassignedSource walks. Names are counted per storage without merging: two storages with 300
// and 200 sources give 500 even if some occur in both.
int64_t TdckAliases::UnassignedSourceSize(bool from_analysis, std::string_view summary) const {
  if (from_analysis) {
    const TSummaries* collection = UnassignedAnalysisSummaries(summary);
    return collection ? collection->GetCount() : 0;
  }
  TStoragesModule* storages = StoragesModule();
  const TUnassignedDictionary which = UnassignedDictionaryOf(summary);
  if (!storages || which == TUnassignedDictionary::None) return 0;
  int64_t size = 0;
  for (int32_t s = 0; s < storages->Storages().Count(); ++s) {
    const TReference* dictionary = UnassignedDictionary(*storages->Storages().GetStorage(s), which);
    if (dictionary) size += dictionary->Count();
  }
  return size;
}

void TdckAliases::ReadUnassignedSource(bool from_analysis, std::string_view summary,
                                       const std::function<bool(std::string_view)>& take) const {
  if (from_analysis) {
    TSummaries* collection = UnassignedAnalysisSummaries(summary);
    if (!collection) return;
    // The walk moves the collection's own position, so the same collection must not be walked
    // elsewhere until this loop ends.
    collection->First();
    while (collection->More()) {
      const TSummary* item = collection->Next();
      if (item && !take(item->Name())) return;
    }
    return;
  }
  TStoragesModule* storages = StoragesModule();
  const TUnassignedDictionary which = UnassignedDictionaryOf(summary);
  if (!storages || which == TUnassignedDictionary::None) return;
  // One buffer serves all entries and each GetText overwrites it. The view handed to take is valid
  // only during that call, so a taker that keeps the name must copy it.
  std::string text;
  for (int32_t s = 0; s < storages->Storages().Count(); ++s) {
    const TReference* dictionary = UnassignedDictionary(*storages->Storages().GetStorage(s), which);
    if (!dictionary) continue;
    for (int32_t i = 0; i < dictionary->Count(); ++i) {
      dictionary->GetText(i, text);
      // A false answer ends the whole reading, the remaining storages included, not just the
      // present dictionary.
      if (!take(text)) return;
    }
  }
}

bool TdckAliases::BuildUnassignedList() {
  TCatalogue* catalogue = Catalogue();
  TAliasesModule* module = AliasesModule();
  if (!catalogue || !module || !current_) return false;
  std::unique_ptr<TUnassignedBuilder> builder;
  try {
    // The builder is made on the main thread before the action starts, so a bad mask ends in an
    // ordinary message and no worker is started.
    builder = std::make_unique<TUnassignedBuilder>(*current_, *catalogue);
  } catch (const EAdvanced& error) {
    ShowException(error);  // an invalid mask
    return false;
  }
  if (UnassignedBuildNeedsQuestion(builder->MaskCount())) {
    TLifePtr<TdlgUnassignedWarning> warning = CreateInitialised<TdlgUnassignedWarning>(this);
    warning->SetDontShow(Context().settings ? &Context().settings->DontShow() : nullptr);
    // Declining also hides the pane, since it would otherwise stay open with a list that was not
    // built for this alias.
    if (!warning->Execute()) {
      HideUnassigned();
      return false;
    }
  }
  // Both values are fixed before the worker starts: the filter because widgets may be read only on
  // the main thread, the source so that the counting and the reading use the same one.
  const bool from_analysis = AnalysisOpen();
  const std::string filter = ToStdString(edtUnassignFilter->text());
  TUnassignedList built;
  // Set before the action begins, because BeginAction already calls ProgressUpdated, which uses
  // this flag to choose between the build's status and the resolver's.
  building_unassigned_ = true;
  {
    // The inner block releases the lock before the action runs. ProgressUpdated takes the same
    // mutex on this thread, and a std::mutex locked twice by one thread would hang.
    std::lock_guard<std::mutex> lock(unassigned_status_lock_);
    unassigned_status_ = "Building unassigned list...";
  }
  // The worker writes into built and uses other locals by reference, so this method relies on the
  // call returning only once the work has ended.
  const bool ran = RunModuleAction(*module, [&] {
    module->SetStatus("Building unassigned list...");
    module->RunWork(
        [&](TWorkAction& action) {
          std::atomic<bool> stop{false};
          builder->SetProgress(
              [&](std::string_view summary) {
                return UnassignedSourceSize(from_analysis, summary);
              },
              [&action](int64_t done, int64_t total) { action.SetProgress(done, total); });
          built = builder->Build(
              [&](std::string_view summary, const std::function<bool(std::string_view)>& take) {
                ReadUnassignedSource(from_analysis, summary, [&](std::string_view name) {
                  // The stop request is copied into the builder's flag at each name read, so Stop
                  // takes effect within a long dictionary and not only between summaries.
                  stop = action.Stopped();
                  return take(name);
                });
              },
              from_analysis, filter,
              [this](const std::string& status) {
                std::lock_guard<std::mutex> lock(unassigned_status_lock_);
                unassigned_status_ = status;
              },
              stop);
        },
        true);
  });
  building_unassigned_ = false;
  SetStatus({});
  // A stopped or failed build keeps the list it had.
  if (!ran || built.cancelled) return false;
  unassigned_ = std::move(built.names);
  return true;
}

// Sorts unassigned_ itself, so that row n of the view is element n of the vector.
// SelectedUnassigned and DoAdd index the vector by row and depend on this; anything that changes
// the list must come through here before rows are used again. A negative direction sorts
// descending, zero or positive ascending.
void TdckAliases::ShowUnassignedRows() {
  TQelColumns& columns = *vewUnassigned->Columns();
  if (columns.SortDirection() < 0) {
    std::sort(unassigned_.begin(), unassigned_.end(),
              [](const std::string& a, const std::string& b) {
                return StringCompareInsensitive(a, b) > 0;
              });
  } else {
    std::sort(unassigned_.begin(), unassigned_.end(),
              [](const std::string& a, const std::string& b) {
                return StringCompareInsensitive(a, b) < 0;
              });
  }
  columns.GetColumn(0)->Footer = "Total: " + FormatCount(static_cast<int64_t>(unassigned_.size()));
  vewUnassigned->SetItemCount(static_cast<int32_t>(unassigned_.size()));
  vewUnassigned->update();
}

void TdckAliases::ShowUnassigned() {
  // Does nothing when the task pad offers no unassigned list in the present state, so the flag and
  // the pane stay as they were.
  if (!PadState().unassigned) return;
  unassigned_shown_ = true;
  pnlUnassigned->show();
  RefreshUnassigned();
}

void TdckAliases::HideUnassigned() {
  unassigned_shown_ = false;
  pnlUnassigned->hide();
}

void TdckAliases::ToggleUnassigned() {
  // The choice follows the caption the pad gives for the command, so a click does what the command
  // says even if the flag alone would suggest otherwise.
  if (PadState().toggle_caption == kShowUnassignedCaption) {
    ShowUnassigned();
  } else {
    HideUnassigned();
  }
  RefreshTaskpad();
}

void TdckAliases::RefreshUnassigned() {
  // The answer is not needed: after a cancelled build the old names are still there and are simply
  // shown again. The selection is cleared because new names or a new order would put it on other
  // rows.
  BuildUnassignedList();
  vewUnassigned->ClearSelection(true);
  ShowUnassignedRows();
}

// Returns copies, so callers can still use the texts after RemoveUnassigned has erased them from
// the list. Selected rows past the end of the list are skipped.
std::vector<std::string> TdckAliases::SelectedUnassigned() const {
  std::vector<std::string> texts;
  for (const int32_t row : SelectedRowsOf(*vewUnassigned)) {
    if (row < static_cast<int32_t>(unassigned_.size()))
      texts.push_back(unassigned_[static_cast<std::size_t>(row)]);
  }
  return texts;
}

// Matches exactly, case included, and erases one entry per text; texts not in the list are
// ignored. From a.com, b.com, c.com, removing b.com and x.com leaves a.com and c.com.
void TdckAliases::RemoveUnassigned(const std::vector<std::string>& texts) {
  for (const std::string& text : texts) {
    const auto found = std::find(unassigned_.begin(), unassigned_.end(), text);
    if (found != unassigned_.end()) unassigned_.erase(found);
  }
  vewUnassigned->ClearSelection(true);
  ShowUnassignedRows();
}

bool TdckAliases::AddUnassignedToGroup() {
  const std::vector<int32_t> groups = SelectedRowsOf(*vewGroups);
  // Exactly one group must be selected, as the texts can go to only one. The size is tested before
  // front(), which must not be called on an empty vector.
  if (!current_ || groups.size() != 1 || !current_->ExistsByIndex(groups.front())) {
    ShowInformation(kSelectGroupForUnassigned, 0);
    return false;
  }
  const std::vector<std::string> texts = SelectedUnassigned();
  if (texts.empty()) return false;
  const TAliasesBusy busy(*this);
  TStringAlias* group = current_->GetStringAlias(groups.front());
  Guarded([&] {
    for (const std::string& text : texts) group->AddPattern(text);
    return true;
  });
  RemoveUnassigned(texts);
  return true;
}

bool TdckAliases::AddUnassignedAsGroup() {
  adding_unassigned_ = true;
  // The destructor lowers the flag on every way out, a cancelled dialog or an exception included.
  // If it stayed up, the next ordinary Add would open prefilled with unassigned texts.
  struct TEndAdding {
    bool& flag;
    ~TEndAdding() { flag = false; }
  } end_adding{adding_unassigned_};
  if (!DoAdd()) return false;
  vewUnassigned->ClearSelection(true);
  return true;
}

bool TdckAliases::AddUnassignedAsGroups() {
  TGroupAliases* alias = CurrentAlias();
  const std::vector<std::string> texts = SelectedUnassigned();
  if (!alias || texts.empty()) return false;
  Guarded([&] {
    // Three selected texts make three groups, with no dialog in between. Each group's name is
    // derived from its text, while the pattern is the full text. One update scope spans all the
    // additions.
    TUpdateScope update(*alias);
    for (const std::string& text : texts) {
      TRef<TAlias> made = alias->NewAlias();
      made->SetName(GroupNameForText(text));
      static_cast<TStringAlias*>(made.get())->AddPattern(text);
      alias->Add(made.release());
    }
    return true;
  });
  RemoveUnassigned(texts);
  return true;
}

void TdckAliases::DropUnassigned(QPoint point) {
  const int32_t row = vewGroups->ItemAtY(point.y());
  if (current_ && current_->ExistsByIndex(row)) {
    // AddUnassignedToGroup takes its target from the selection and wants exactly one group, so the
    // earlier selection is cleared and the row under the drop takes its place.
    vewGroups->ClearSelection(true);
    vewGroups->SetItemIndex(row);
    vewUnassignedDblClick();
  } else {
    // A drop below the last row, or with no alias open, goes the way of the menu command that
    // makes one new group from the selected texts.
    mnuUnassignedAddClick();
  }
}

// --- Handlers ----------------------------------------------------------------------

void TdckAliases::mnuShowUnassignedClick() { ToggleUnassigned(); }

void TdckAliases::RefreshUnassignedClick() {
  UpdateControls();
  // A hidden pane is not rebuilt here, which spares a long build nobody would see; ShowUnassigned
  // builds the list when the pane opens.
  if (unassigned_shown_) RefreshUnassigned();
}

void TdckAliases::vewUnassignedDblClick() {
  if (AddUnassignedToGroup()) UpdateControls();
}

void TdckAliases::mnuUnassignedAddClick() {
  if (AddUnassignedAsGroup()) UpdateControls();
}

void TdckAliases::mnuUnassignedMultiClick() {
  if (AddUnassignedAsGroups()) UpdateControls();
}

// The filter text is read only when a build starts, so typing in the field changes nothing until
// this rebuilds the list.
void TdckAliases::btnFindClick() { RefreshUnassigned(); }

void TdckAliases::btnFindClearClick() {
  edtUnassignFilter->clear();
  // Clearing the field alone would leave the filtered names on show, so the list is built again
  // without a filter.
  btnFindClick();
}
