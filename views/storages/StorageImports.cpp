/*
 * Carries out the single steps of an import for the storages dock: it brackets the busy state,
 * keeps the input module's Reset and Finish in pairs, and shows the summary and issue dialogs. The
 * TImportSteps overrides are the entry points for the nesting object, which is built on this one.
 * Calls back to the dock go through the THost functions, each of which may be left empty.
 */
#include "views/storages/StorageImports.h"

#include "app/modules/InputModules.h"
#include "controls/LifeCycles.h"
#include "model/inputs/Containers.h"
#include "model/inputs/Inputs.h"
#include "model/selection/Synopses.h"
#include "model/storage/StorageInputs.h"
#include "model/storage/Storages.h"
#include "views/storages/InputsDialogs.h"
#include "views/storages/IssueDialogs.h"

TStorageImports::TStorageImports(TInputModule& module, THost host)
    : module_(module), host_(std::move(host)), nesting_(*this), kept_(MakeRef<TSynopsis>()) {}

TStorageImports::~TStorageImports() = default;

// Works depth first, a container before its contents. A folder without issues is not added but is
// still searched: if the second of its two files has an issue, the result is that file alone.
void TStorageImports::CollectIssueInputs(const TInputs& from, TInputs& into) {
  for (int32_t i = 0; i < from.Count(); ++i) {
    TInput* input = from.GetInput(i);
    if (!input) continue;
    if (input->Issues()->Count() > 0) into.Add(AdvLink(input));
    if (const auto* container = AdvCast<TContainer>(input)) {
      CollectIssueInputs(*container->Inputs(), into);
    }
  }
}

int32_t TStorageImports::ShowInputsSummary(TSynopsis& synopsis) {
  const int32_t close = static_cast<int32_t>(TSummaryAnswer::Close);
  if ((host_.terminating && host_.terminating()) || synopsis.Count() == 0) return close;
  auto dialog = CreateInitialised<TdlgInputs>(owner_);
  dialog->SetSynopsis(&synopsis);
  dialog->SetInputs(&module_.Problems());
  dialog->SetIssueTotal(module_.Problems().GetIssueTotal());
  dialog->SetLimit(module_.IssueLimit());
  const int32_t answer = dialog->ExecuteSummary();
  // A second call with the same synopsis therefore returns Close without a dialog.
  synopsis.Clear();
  return answer;
}

bool TStorageImports::ShowIssues(const TInputs& inputs) {
  // Declared before the dialog and so destroyed after it: the list the dialog points to lasts as
  // long as the dialog.
  TRef<TInputs> with_issues = MakeRef<TInputs>();
  CollectIssueInputs(inputs, *with_issues);
  auto dialog = CreateInitialised<TdlgIssues>(owner_);
  dialog->SetInputs(with_issues.get());
  dialog->SetStorage(storage_);
  dialog->SetBrowse(browse_);
  dialog->SetHelp(help_);
  return dialog->Execute();
}

bool TStorageImports::ReviewIssues() {
  if (!storage_) return false;
  if (!ShowIssues(*storage_->Inputs())) return false;
  module_.SetStorage(storage_);
  // No import runs between Reset and Finish; the pair only has the storage saved again. Both ends
  // lie in this method, so module_open_ stays out of it.
  module_.Reset();
  module_.Finish();
  return true;
}

void TStorageImports::BeginImportAction() {
  module_.SetStorage(storage_);
  // An import continued inside the ending one: the first run's storage use
  // ends (saved and closed) before the module takes it again, so every
  // Reset meets its Finish.
  if (module_open_) module_.Finish();
  if (host_.begin_action) host_.begin_action();
  module_.Reset();
  // Set only once Reset has returned: if it throws, no Finish is owed.
  module_open_ = true;
  ShowImportStatus();
}

void TStorageImports::EndImportAction() {
  ShowImportStatus();
  if (module_open_) {
    // Lowered before Finish, so that no later call finishes the same run twice. With a continued
    // import the calls begin, begin, end, end give Reset, Finish, Reset, Finish, and the last end
    // only leaves the busy level.
    module_open_ = false;
    module_.Finish();
  }
  if (host_.end_action) host_.end_action();
}

void TStorageImports::LeaveBusyLevel() {
  if (host_.leave_busy_level) host_.leave_busy_level();
}

void TStorageImports::ShowImportStatus() {
  if (host_.show_status) host_.show_status();
}

void TStorageImports::KeepSynopsis() { kept_->Assign(&module_.Synopsis()); }

void TStorageImports::RestoreSynopsis() { module_.Synopsis().Assign(kept_.get()); }

int32_t TStorageImports::ShowInputsSummary() { return ShowInputsSummary(module_.Synopsis()); }

void TStorageImports::ShowImportIssues() { ShowIssues(module_.Problems()); }

void TStorageImports::RunChecks(bool ignore_limit) { module_.RunChecks(ignore_limit); }

void TStorageImports::ClearInputModule() { module_.Clear(); }
