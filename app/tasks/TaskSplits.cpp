/*
 * Splits one storage for a batch task: opens it, finds the summary and alias to split by, then
 * polls a split engine until it ends, is stopped or fails. What stood in the way is told under the
 * item's line, and the answer is true only for a split that ran to its end. An exception from the
 * running engine becomes a notice and false here, so it does not break off the rest of the task.
 */
#include "app/tasks/TaskSplits.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "app/modules/StoragesModules.h"
#include "app/splits/SplitActions.h"
#include "app/splits/SplitOutputs.h"
#include "app/tasks/TaskItems.h"
#include "app/tasks/TaskModules.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvFormats.h"
#include "model/selection/Catalogues.h"
#include "model/selection/GroupAliases.h"
#include "model/selection/Synopses.h"
#include "model/storage/StorageLists.h"
#include "model/storage/StorageNames.h"
#include "model/storage/Storages.h"
#include "model/summaries/DrilldownCatalogue.h"
#include "model/summaries/Drilldowns.h"
#include "model/summaries/Summaries.h"

namespace {

constexpr uint8_t kTaskSplitNotice = 7;
constexpr uint8_t kTaskSplitItem = 0;
// Outputs named on the line, at most, when a split left some unwritten.
constexpr std::size_t kTaskSplitNamesShown = 20;

// The outputs a failed or stopped split did not write over storages of
// their names.
void AddSplitNotWrittenLine(const TSplitAction& action, TSynopsis& line) {
  const std::vector<std::string>& files = action.Outputs().NotWritten();
  if (files.empty()) return;
  // The number counts the whole list while the names are limited: with 25 files the line says 25
  // and names at most 20.
  line.AddLine(Format("%d storages were not written, as storages of their names were in "
                      "<b>%s</b>: %s",
                      {static_cast<int64_t>(files.size()), EncodeHTML(action.OutputFolder()),
                       EncodeHTML(SplitOutputTitles(files, kTaskSplitNamesShown))}),
               kTaskSplitNotice);
}

// Runs the engine while this thread polls it, passing the task module's
// stop request on.
bool RunTaskSplitEngine(TTaskModule& tasks, TSplitEngine& engine) {
  engine.Initialise();
  try {
    // The idle call comes first because a stop request may arrive in it; it is then passed on
    // before the next step. Execute is still called after Stop, as the loop ends only when the
    // engine is no longer active.
    while (engine.Active()) {
      if (tasks.OnIdle()) tasks.OnIdle()();
      if (tasks.Stopping()) engine.Stop();
      engine.Execute();
    }
  } catch (...) {
    // The engine is stopped and finalised before the exception goes on, as the caller only reports
    // the failure and does neither.
    engine.Stop();
    engine.Finalise();
    throw;
  }
  engine.Finalise();
  // A stopped engine leaves the loop without an error, so the stop has to be asked for separately.
  return !engine.Stopped();
}

}  // namespace

bool RunTaskSplit(TTaskModule& tasks, TStoragesModule& storages, TCatalogue& catalogue,
                  const TDrilldowns* registry, TProfilerSource* profilers,
                  TTaskSplitStorage& item, TSynopsis& line) {
  TStorages& open = storages.Storages();
  // Storages that are already open stay open; their paths are handed to the engine further down.
  TStorage* storage = storages.OpenStorage(open.Path(item.StorageName().ResolvedName()));
  // A storage that did not open says why in the storages module's lines.
  line.AddAll(storages.Synopsis());
  storages.Synopsis().Clear();
  if (storage == nullptr) return false;

  // From here on the names in `criteria` count, not the item's own Summary and Alias.
  const TSplitCriteria criteria = SplitCriteriaFor(item.Summary, item.Alias);
  TRef<TSummaries> summary = (registry ? *registry : StandardDrilldowns()).CreateByName(criteria.summary);
  if (!summary) {
    line.AddLine(Format("There is no summary named <b>%s</b>.", {EncodeHTML(criteria.summary)}),
                 kTaskSplitNotice);
    return false;
  }
  auto access = MakeRef<TGroupAccess>();
  access->SetCatalogue(&catalogue);
  // Without an alias the access has its catalogue only and is not opened here, which is why IsOpen
  // is tested before each Close.
  if (!criteria.alias.empty()) {
    // Null both when no group has that name and when the group is not a TStringAliases; the notice
    // is the same for both.
    auto* alias = AdvCast<TStringAliases>(catalogue.FindGroup(criteria.alias));
    if (alias == nullptr) {
      line.AddLine(Format("There is no alias named <b>%s</b>.", {EncodeHTML(criteria.alias)}),
                   kTaskSplitNotice);
      return false;
    }
    access->SetFile(alias);
    access->SetChained(!alias->Relation().empty());
    access->Open();
  }

  auto engine = MakeRef<TSplitEngine>();
  // The engine is given plain pointers. `summary` and `access` are declared before it, so their
  // references are let go after the engine's own.
  engine->SetStorage(storage);
  engine->SetSummary(summary.get());
  engine->SetAccess(access.get());
  engine->SetOutputFolder(item.OutputFolder);
  std::vector<std::string> open_files;
  // The list includes the storage being split, since it was opened above.
  for (int32_t i = 0; i < open.Count(); ++i) open_files.push_back(open.GetStorage(i)->Path());
  engine->SetOpenStorageFiles(std::move(open_files));
  engine->SetRegistry(registry);
  engine->SetProfilerSource(profilers);
  tasks.SetStatus(Format("Splitting <b>%s</b>...", {EncodeHTML(storage->Path())}));
  bool completed = false;
  try {
    completed = RunTaskSplitEngine(tasks, *engine);
  } catch (...) {
    // The access is closed and the reason written before the outputs left unwritten are listed, so
    // a split that broke off still accounts for them.
    std::string message;
    tasks.ExceptionMessage(std::current_exception(), message);
    if (access->IsOpen()) access->Close();
    line.AddLine(Format("The split failed: %s", {EncodeHTML(message)}), kTaskSplitNotice);
    AddSplitNotWrittenLine(engine->Action(), line);
    return false;
  }
  if (access->IsOpen()) access->Close();
  const TSplitAction& action = engine->Action();
  // The unwritten files are among the outputs: 12 outputs with 3 of them not written give 9.
  const int64_t written = static_cast<int64_t>(action.Outputs().Count()) -
                          static_cast<int64_t>(action.Outputs().NotWritten().size());
  line.AddLine(
      Format("%d storages written to <b>%s</b>.", {written, EncodeHTML(action.OutputFolder())}),
      kTaskSplitItem);
  // Unreadable hit files bring a notice only; the split still counts as completed.
  if (action.FailedFiles() > 0) {
    line.AddLine(Format("%d hit files could not be read and were skipped.", {action.FailedFiles()}),
                 kTaskSplitNotice);
  }
  // Comes after the count of storages written, which is told for a stopped split too.
  if (!completed) line.AddLine("The split was stopped.", kTaskSplitNotice);
  AddSplitNotWrittenLine(action, line);
  return completed;
}
