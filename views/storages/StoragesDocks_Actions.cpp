// The storages dock's long actions (the active module, its progress and
// Stop), its imports and the input commands.

#include <QApplication>

#include "app/Settings.h"
#include "app/Talladors.h"
#include "app/imports/ImportProgressReaders.h"
#include "app/modules/InputModules.h"
#include "app/modules/StoragesModules.h"
#include "app/imports/LoaderActions.h"
#include "app/modules/UpgradeActions.h"
#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/support/AdvFormats.h"
#include "foundation/support/UiServices.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "model/inputs/Inputs.h"
#include "model/loaders/LoaderClasses.h"
#include "model/loaders/Loaders.h"
#include "model/selection/Synopses.h"
#include "model/storage/StorageInputs.h"
#include "model/storage/Storages.h"
#include "views/docks/ProgressFrames.h"
#include "views/import/InputsFrames.h"
#include "views/import/StorageFrames.h"
#include "views/storages/StorageImports.h"
#include "views/storages/StoragesDocks.h"

namespace {

// The reload question's help topic.
constexpr int32_t kStoragesReloadHelp = 195;

// Copies each name out of the drop before FinishDrop, since the handle is not used again
// afterwards. Both callers run this ahead of their own checks, so a drop they then refuse is still
// finished. A drop without files gives an empty list.
std::vector<std::string> StoragesDroppedFiles(TDropHandle drop) {
  std::vector<std::string> files;
  TUiServices& ui = UiServices();
  const int32_t count = ui.DroppedFileCount(drop);
  for (int32_t i = 0; i < count; ++i) files.push_back(ui.DroppedFile(drop, i));
  ui.FinishDrop(drop);
  return files;
}

}  // namespace

// --- Long actions ------------------------------------------------------------------

// Without an active module (a module action of the base) the base answers.
double TdckStorages::GetProgress() {
  return active_ ? active_->Progress() : TdckDocument::GetProgress();
}

// Expects active_ to be set already, as RunActiveAction and UpgradeStorage do. The module's own
// idle handler is saved once, by the outermost action; a nested one finds idle_bound_ set and must
// not save again, or it would keep this dock's handler as if it were the module's.
void TdckStorages::BeginAction() {
  if (active_ && !idle_bound_) {
    kept_idle_ = active_->OnIdle();
    idle_bound_ = true;
    // An action may start inside a busy command (an upgrade asked for while
    // a storage opens): it ends when the busy state is back to this level.
    idle_level_ = BusyLevel();
  }
  if (active_) active_->SetOnIdle([this] { UpdateProgress(); });
  // The level above is read before this call, so it is the level outside the action. The Stop
  // button is set after it, so that the choice in stop_offered_ is the last one made.
  TdckDocument::BeginAction();
  // Work that cannot stop shows its progress without a Stop to press.
  if (!stop_offered_) btnStop->setEnabled(false);
}

// Shows the final status first, while active_ still names the module. If the busy level is still
// above the remembered one, an outer action is running and keeps the module and the handler. With
// idle_level_ at 1, an end that leaves level 2 returns early, and the one that leaves level 1 does
// the clearing.
void TdckStorages::EndAction() {
  ProgressUpdated();
  TdckDocument::EndAction();
  if (BusyLevel() > idle_level_) return;
  // The saved handler goes back before active_ is cleared, because active_ is the way to the
  // module. Without this step the module would go on calling into the dock after the action.
  if (idle_bound_ && active_) active_->SetOnIdle(std::move(kept_idle_));
  idle_bound_ = false;
  idle_level_ = 0;
  kept_idle_ = nullptr;
  active_ = nullptr;
}

// Runs from the idle handler, at the start of RunStorageWork's work and at the end of an action.
// An empty status leaves the previous text in place rather than blanking it.
void TdckStorages::ProgressUpdated() {
  if (!active_) {
    TdckDocument::ProgressUpdated();
    return;
  }
  if (!active_->Status().empty()) SetStatus(active_->Status());
  if (active_ == InputModule()) {
    // The worker owns the inputs while it reads: the tree shows what the
    // engine publishes for the run.
    if (importing_ && progress_) {
      // The reader exists between StartImportRun and EndImportRun. Only its caption is shown, so
      // no input is touched from this thread during the run.
      fmeInputs->ShowRunProgress(TImportProgressReader::Caption(progress_->Read()));
    } else if (!importing_ && fmeInputs->isVisibleTo(this)) {
      fmeInputs->UpdateControls();
    }
  } else if (active_ == StoragesModule() && !fmeStorages->Running() &&
             fmeStorages->isVisibleTo(this)) {
    // Reached only when the storages frame is outside a BeginRun and EndRun pair, so an ordinary
    // storage action may refresh the list, while RunStorageWork leaves it frozen.
    fmeStorages->UpdateControls();
  }
}

void TdckStorages::StopAction() {
  TdckDocument::StopAction();
  if (active_) active_->Stop();
}

// Runs the work as an action of the storages module without freezing the frames, unlike
// RunStorageWork. False also means that there is no module.
bool TdckStorages::RunStorageAction(const std::function<void()>& work) {
  TStoragesModule* module = StoragesModule();
  if (!module) return false;
  return RunActiveAction(*module, work);
}

// Callers hand in lambdas that write to their local variables and read these as soon as this
// returns, so it must not return before the work has ended.
bool TdckStorages::RunStorageWork(const std::string& status, const TWorkAction::TWork& work,
                                  bool stoppable) {
  TStoragesModule* module = StoragesModule();
  if (!module) return false;
  // The worker owns the storages until it ends: the lists keep showing
  // their rows as they were and read no storage meanwhile.
  struct TFrames {
    TdckStorages* dock;
    bool inputs;
    // Runs on a normal return and on an exception, after RunActiveAction has ended the action. The
    // inputs flag remembers whether BeginRun was called, so a frame shown or hidden during the
    // work still gets a matching EndRun. During an import the flag is false, since StartImportRun
    // has already begun the run of the inputs frame.
    ~TFrames() {
      dock->stop_offered_ = true;
      if (inputs) dock->fmeInputs->EndRun();
      dock->fmeStorages->EndRun();
    }
  } frames{this, !importing_ && fmeInputs->isVisibleTo(this)};
  fmeStorages->BeginRun();
  if (frames.inputs) fmeInputs->BeginRun();
  // Must be set before RunActiveAction, whose BeginAction reads it to decide about the Stop
  // button.
  stop_offered_ = stoppable;
  return RunActiveAction(*module, [&] {
    module->SetStatus(status);
    // Puts the new status on screen at once, before the first idle call comes from the work.
    ProgressUpdated();
    module->RunWork(work, stoppable);
  });
}

// Common frame of the module actions: set the module, begin, run, finish, end. The result is the
// one of RunModuleWork. Finish stays inside the block, so the action is still open and a status it
// leaves is shown by EndAction.
bool TdckStorages::RunActiveAction(TModule& module, const std::function<void()>& work) {
  active_ = &module;
  bool ok = true;
  BeginAction();
  {
    struct TEnd {
      TdckStorages* dock;
      // Ends the action even when the work throws. An exception that left this destructor would
      // end the program, which is why the call goes through GuardQtCall.
      ~TEnd() { GuardQtCall("TdckStorages.EndAction", [this] { dock->EndAction(); }); }
    } end{this};
    ok = RunModuleWork(module, work);
    module.Finish();
  }
  return ok;
}

// Calls RunUpgrade directly and does without RunModuleWork and Finish, because the surrounding
// open command does its own Reset and Finish in OpenBusy.
bool TdckStorages::UpgradeStorage(TUpgradeAction& upgrade) {
  TStoragesModule* module = StoragesModule();
  if (!module) return false;
  // Asked while a storage opens, inside that command's reset and finish:
  // the module's synopsis and remembered answers stay.
  TModule* previous = active_;
  active_ = module;
  bool result = false;
  BeginAction();
  {
    struct TEnd {
      TdckStorages* dock;
      TModule* previous;
      ~TEnd() {
        GuardQtCall("TdckStorages.EndAction", [this] { dock->EndAction(); });
        // EndAction needs active_ to be the storages module to give back its idle handler, and may
        // then clear it. Only after that can the outer action's module be put back; if there was
        // none, this stores null again.
        dock->active_ = previous;
      }
    } end{this, previous};
    result = module->RunUpgrade(upgrade);
  }
  return result;
}

// --- Imports -----------------------------------------------------------------------

void TdckStorages::StartImportRun() {
  // May be called again before EndImportRun: the importing_ test keeps BeginRun to one call per
  // run, while the progress reader is made anew each time.
  TInputModule* input = InputModule();
  if (!input) return;
  active_ = input;
  if (!importing_) {
    importing_ = true;
    fmeInputs->BeginRun();
  }
  // Before the worker starts: the engine is idle.
  progress_ = std::make_unique<TImportProgressReader>(input->Engine());
  // The number of files known to the storage is where the progress starts from; without a current
  // storage or inputs it is 0.
  const int64_t files = current_ && current_->Inputs() ? current_->Inputs()->GetFileCount() : 0;
  progress_->Start(static_cast<int32_t>(files));
}

// The flag must be cleared first, because RefreshTaskpad only repaints the old pad while
// importing_ is set. The active module is left alone here; EndAction clears it.
void TdckStorages::EndImportRun() {
  importing_ = false;
  progress_.reset();
  fmeInputs->EndRun();
  RefreshTaskpad();
}

void TdckStorages::BeginImport() {
  if (TStorageImports* imports = Imports()) imports->Nesting().BeginImport();
}

void TdckStorages::EndImport() {
  if (TStorageImports* imports = Imports()) imports->Nesting().EndImport();
}

// Gives 0 as long as the dock has no imports object.
int32_t TdckStorages::EndDepth() const { return imports_ ? imports_->Nesting().EndDepth() : 0; }

void TdckStorages::RunImportAction(const std::function<void()>& work) {
  if (TStorageImports* imports = Imports()) imports->Nesting().RunImport(work);
}

void TdckStorages::RunCheck(bool ignore_limit) {
  if (TStorageImports* imports = Imports()) imports->Nesting().RunCheck(ignore_limit);
}

// Gate in front of the commands that need a loader. With an empty registry it tells the user why
// and answers false; without a module it answers false silently.
bool TdckStorages::CheckLoaders() const {
  TStoragesModule* module = StoragesModule();
  if (!module) return false;
  if (module->LoaderEngine().Registry().Count() > 0) return true;
  ShowInformation(module->LoaderEngine().NoLoadersMessage(), 0);
  return false;
}

void TdckStorages::EndFirstRun() const {
  if (TTallador* app = Context().application) app->EndFirstRun();
}

int32_t TdckStorages::ShowInputsSummary(TSynopsis& synopsis) {
  TStorageImports* imports = Imports();
  return imports ? imports->ShowInputsSummary(synopsis) : 2;
}

bool TdckStorages::ShowIssues(const TInputs& inputs) {
  TStorageImports* imports = Imports();
  return imports && imports->ShowIssues(inputs);
}

// True means that an import was run, not that new hits were found. RefreshAfter takes it as the
// sign to update the controls.
bool TdckStorages::ImportNewHits() {
  TInputModule* input = InputModule();
  if (!current_ || !input || IsBusy()) return false;
  RunImportAction([input] { input->ImportNew(); });
  return true;
}

bool TdckStorages::ImportFocused() {
  TInputModule* input = InputModule();
  TInput* focused = fmeInputs->GetFocusedInput();
  if (!current_ || !input || !focused || IsBusy()) return false;
  // The lambda carries a reference of its own, not the frame's bare pointer, so the input outlives
  // a change of focus or of the tree during the import.
  TRef<TInput> kept = TRef<TInput>::Linked(focused);
  RunImportAction([input, kept] { input->ImportNewFrom(*kept); });
  return true;
}

bool TdckStorages::ReloadAll() {
  TInputModule* input = InputModule();
  if (!current_ || !input || IsBusy()) return false;
  // A storage without inputs has nothing to lose, so its reload starts without the question.
  if (current_->Inputs() && current_->Inputs()->Count() > 0 &&
      !Confirm("Are you sure you want to clear all data from this storage and reload from the "
               "original log files?",
               kStoragesReloadHelp)) {
    return false;
  }
  RunImportAction([input] { input->Reload(); });
  return true;
}

bool TdckStorages::ReloadFocused() {
  TInputModule* input = InputModule();
  TInput* focused = fmeInputs->GetFocusedInput();
  if (!current_ || !input || !focused || IsBusy()) return false;
  const std::string question = Format(
      "Are you sure you want reload '%s'?\r\rChoosing to reload hits may DUPLICATE INFORMATION in "
      "your storage. \r\rThis option exists for advanced users that have deleted periods "
      "contained \rin the log file, and wish to reload those hits. The safest way to reload \rthe "
      "hits from your log files is by chosing 'Reload all hits' on the taskpad.",
      {focused->Location()});
  // Asked every time, unlike in ReloadAll, because reloading one input can count the same hits
  // twice.
  if (!Confirm(question, kStoragesReloadHelp)) return false;
  TRef<TInput> kept = TRef<TInput>::Linked(focused);
  RunImportAction([input, kept] { input->ReloadFrom(*kept); });
  return true;
}

bool TdckStorages::ReviewIssues() {
  TStorageImports* imports = Imports();
  if (!current_ || !imports || IsBusy()) return false;
  return imports->ReviewIssues();
}

// The input module holds the storage open around an edit of its inputs, so
// that the change is saved with it.
namespace {

// The edit runs between Reset and Finish of the input module. Returns what the edit returned, or
// false when it was not run.
template <class Edit>
bool EditStorageInputs(TdckStorages& dock, Edit&& edit) {
  TInputModule* input = dock.InputModule();
  if (!dock.CurrentStorage() || !input || dock.IsBusy()) return false;
  input->SetStorage(dock.CurrentStorage());
  input->Reset();
  bool changed = false;
  struct TFinish {
    TInputModule* input;
    ~TFinish() { input->Finish(); }
  };
  {
    // The inner block makes Finish run before the summary below is shown, so that messages from
    // finishing are in the synopsis too. Finish also runs when the edit throws.
    TFinish finish{input};
    // If the module cannot run, the edit is skipped, but Finish and the summary still follow and
    // can show the reason.
    if (input->CanRun()) changed = edit();
  }
  dock.ShowInputsSummary(input->Synopsis());
  return changed;
}

}  // namespace

bool TdckStorages::DoEdit() {
  return EditStorageInputs(*this, [this] { return fmeInputs->EditInput(); });
}

bool TdckStorages::DoDelete() {
  return EditStorageInputs(*this, [this] { return fmeInputs->Delete(); });
}

// Refused during an import, like collapsing, because the worker then owns the inputs behind the
// tree.
bool TdckStorages::ExpandInputs() { return !importing_ && fmeInputs->ExpandFocused(); }

bool TdckStorages::CollapseInputs() { return !importing_ && fmeInputs->CollapseFocused(); }

// --- The wizard road ---------------------------------------------------------------

bool TdckStorages::RunImportWizard(bool database, const std::vector<std::string>& files) {
  if (IsBusy()) return false;
  TStoragesWizardHook& hook = WizardHook();
  // The wizard is reached through a hook, and an empty hook counts as nothing changed.
  return hook && hook(*this, database, files);
}

bool TdckStorages::DoAdd() { return CheckLoaders() && RunImportWizard(false); }

void TdckStorages::DoDefaultAction() {
  RefreshAfter(DoAdd());
}

bool TdckStorages::ImportDroppedFiles(TDropHandle drop) {
  const std::vector<std::string> files = StoragesDroppedFiles(drop);
  // The busy test comes before CheckLoaders, so a drop on a busy dock is refused without a
  // message. A drop usually starts in another program, hence the raising of this window before the
  // wizard opens.
  if (IsBusy() || files.empty() || !CheckLoaders()) return false;
  if (QWidget* top = window()) {
    top->raise();
    top->activateWindow();
  }
  return RunImportWizard(false, files);
}

bool TdckStorages::OpenDroppedFiles(TDropHandle drop) {
  const std::vector<std::string> files = StoragesDroppedFiles(drop);
  if (files.empty() || !CheckLoaders()) return false;
  return OpenFiles(files);
}

// --- Handlers ----------------------------------------------------------------------

void TdckStorages::RefreshAfter(bool changed) {
  // A failed command leaves its reasons in a module's synopsis, which the
  // refresh shows.
  const TInputModule* input = InputModule();
  const TStoragesModule* storages = StoragesModule();
  const bool pending = (input && input->Synopsis().Count() > 0) ||
                       (storages && storages->Synopsis().Count() > 0);
  // A change always refreshes. Without one, a synopsis with even one entry refreshes too, but only
  // when the dock is idle; false with two empty synopses leaves the screen as it is.
  if (changed || (pending && !IsBusy())) UpdateControls();
}

// Adapter for the commands that take no arguments: the operation's result becomes the changed flag
// of RefreshAfter. The name is not used here.
void TdckStorages::Command(const char* /*name*/, bool (TdckStorages::*operation)()) {
  RefreshAfter((this->*operation)());
}

void TdckStorages::mnuImportClick() {
  if (CheckLoaders()) RefreshAfter(RunImportWizard(false));
}

void TdckStorages::mnuImportSQL() {
  if (CheckLoaders()) RefreshAfter(RunImportWizard(true));
}

void TdckStorages::mnuCheckAllClick() {
  if (CheckLoaders()) Command("ImportNewHits", &TdckStorages::ImportNewHits);
}

void TdckStorages::mnuCheckClick() {
  if (CheckLoaders()) Command("ImportFocused", &TdckStorages::ImportFocused);
}

void TdckStorages::mnuReloadAllClick() {
  if (CheckLoaders()) Command("ReloadAll", &TdckStorages::ReloadAll);
}

void TdckStorages::mnuReloadClick() {
  if (CheckLoaders()) Command("ReloadFocused", &TdckStorages::ReloadFocused);
}

// These three go ahead without CheckLoaders, so they work with an empty loader registry.
void TdckStorages::mnuReviewClick() { Command("ReviewIssues", &TdckStorages::ReviewIssues); }
void TdckStorages::mnuExpandClick() { Command("ExpandInputs", &TdckStorages::ExpandInputs); }
void TdckStorages::mnuCollapseClick() { Command("CollapseInputs", &TdckStorages::CollapseInputs); }
