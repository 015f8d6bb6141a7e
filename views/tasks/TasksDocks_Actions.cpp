// The Tasks dock's operations: the task files, the edits of the list, the
// runs through the task module and the results.

#include <algorithm>

#include <QApplication>
#include <QClipboard>

#include "app/tasks/BatchTasks.h"
#include "app/tasks/ResultModules.h"
#include "app/tasks/TaskModules.h"
#include "app/tasks/TaskResults.h"
#include "app/tasks/TasksModules.h"
#include "controls/QelView.h"
#include "foundation/application/AdvApplications.h"
#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/collections/AdvStringLists.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvFormats.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "views/docks/DockNavigators.h"
#include "views/docks/ProgressFrames.h"
#include "views/tasks/ResultFrames.h"
#include "views/tasks/TaskDuplicates.h"
#include "views/tasks/TaskListFrames.h"
#include "views/tasks/TasksDocks.h"

namespace {

// Help contexts for the confirmations and the task editor. The value 44 serves two questions, the
// one DoNew asks before clearing and the one DeleteAllTasks asks.
constexpr int32_t kTasksClearHelp = 44;
constexpr int32_t kTaskDeleteHelp = 71;
constexpr int32_t kTaskEditHelp = 95;
constexpr char kSaveTasksBeforeClear[] =
    "Do you wish to save your current tasks before they are cleared?";
constexpr char kDeleteSelectedTasks[] = "Are you sure you want to delete the selected tasks?";
constexpr char kDeleteAllTasks[] = "Are you sure you want to delete all the tasks?";

}  // namespace

// --- The long action ---------------------------------------------------------------

void TdckTasks::BeginAction() {
  TdckDocument::BeginAction();
  if (TTaskModule* module = TaskModule()) {
    // The module has one idle callback, so its present one is parked in saved_idle_ while the run
    // uses it for progress, and EndAction puts it back. The two calls must be paired: a second
    // BeginAction in between would park the progress callback and lose the original.
    saved_idle_ = module->OnIdle();
    module->SetOnIdle([this] { UpdateProgress(); });
    module->Reset();
  }
  ProgressUpdated();
}

void TdckTasks::EndAction() {
  // The last progress update comes before Finish and before the base class ends the action, so it
  // still reads the state of the run.
  ProgressUpdated();
  if (TTaskModule* module = TaskModule()) {
    module->Finish();
    module->SetOnIdle(std::move(saved_idle_));
    // Moving from the callback leaves no dependable value behind, so it is emptied explicitly.
    saved_idle_ = nullptr;
  }
  TdckDocument::EndAction();
}

// This only passes the request on. The action itself ends when RunQueued returns and the guard in
// RunQueue calls EndAction.
void TdckTasks::StopAction() {
  TdckDocument::StopAction();
  if (TTaskModule* module = TaskModule()) module->Stop();
}

double TdckTasks::GetProgress() {
  TTaskModule* module = TaskModule();
  return module ? module->Progress() : 0.0;
}

void TdckTasks::ProgressUpdated() {
  TdckDocument::ProgressUpdated();
  // An empty module status is not passed on, so it cannot blank the status text.
  if (TTaskModule* module = TaskModule(); module && !module->Status().empty())
    SetStatus(module->Status());
  // The lines of a running task show as they are written.
  if (fmeResult->isVisibleTo(this)) fmeResult->UpdateControls();
}

// --- Document steps ----------------------------------------------------------------

bool TdckTasks::DoNew() {
  TTasksModule* module = TasksModule();
  if (!module || module->Tasks().Count() == 0) return false;
  // Yes goes on to the clearing only if DoSave answers true, No clears without saving, and any
  // other answer leaves the list as it is.
  switch (ConfirmCancel(kSaveTasksBeforeClear, kTasksClearHelp)) {
    case TModalResult::Yes:
      if (!DoSave()) return false;
      break;
    case TModalResult::No:
      break;
    default:
      return false;
  }
  module->Clear();
  Navigator().GoToRoot();
  return true;
}

bool TdckTasks::OpenFile(const std::string& file) {
  TTasksModule* module = TasksModule();
  if (!module) return false;
  // Starting from No lets an empty list load the file without a question. With tasks present, Yes
  // merges, No replaces them and any other answer leaves everything untouched.
  TModalResult answer = TModalResult::No;
  if (module->Tasks().Count() > 0) {
    answer = ConfirmCancel(
        "Would you like to merge the following file into your existing tasks?\r\n\r\n" + file, 0);
  }
  if (answer != TModalResult::Yes && answer != TModalResult::No) return false;
  {
    // The inner braces matter: the destructor of TTasksBusy clears the busy state at the closing
    // one, before UpdateControls is called.
    const TTasksBusy busy(*this);
    module->Reset();
    if (answer == TModalResult::Yes) {
      module->Merge(file);
    } else {
      module->TryLoadFromFile(file);
    }
    Navigator().GoToRoot();
    module->Finish();
  }
  // Once idle again: the list read anew and what the load reported shown.
  UpdateControls();
  return true;
}

bool TdckTasks::SaveFile(const std::string& file) {
  TTasksModule* module = TasksModule();
  if (!module) return false;
  module->Reset();
  module->TrySaveToFile(file);
  ShowSynopsis(module->Synopsis());
  module->Finish();
  return true;
}

void TdckTasks::OpenDroppedTasks(const std::vector<std::string>& files) {
  // Each file takes the full path of OpenFile, so once the list holds tasks, the next file asks
  // whether to merge. Cancelling that question skips one file, not the rest.
  for (const std::string& file : files) OpenFile(file);
}

bool TdckTasks::DoAdd() {
  fmeTasks->setProperty(kHelpContextProperty, kTaskEditHelp);
  return fmeTasks->AddTask();
}

bool TdckTasks::DoEdit() {
  fmeTasks->setProperty(kHelpContextProperty, kTaskEditHelp);
  TBatchTask* task = CurrentTask();
  // Without a current task the editor is not opened and the answer is false.
  return task && fmeTasks->EditTask(*task, false);
}

bool TdckTasks::DoDelete() {
  TTasksModule* module = TasksModule();
  if (!module) return false;
  TQelView& view = *fmeTasks->vewTasks;
  std::vector<int32_t> rows = fmeTasks->SelectedRows();
  const TBatchTask* focused = fmeTasks->FocusedTask();
  if (rows.empty()) return false;
  const std::string question =
      rows.size() == 1 && focused
          ? Format("Are you sure you want to delete '%s'?", {focused->Name})
          : std::string(kDeleteSelectedTasks);
  if (!Confirm(question, kTaskDeleteHelp)) return false;
  // The backward loop below needs ascending order. Rows 4, 1, 3 become 1, 3, 4 and are deleted as
  // 4, 3, 1; deleting row 1 first would turn the old row 3 into row 2.
  std::sort(rows.begin(), rows.end());
  module->Reset();
  // From the highest row down, so that the rows left still name their tasks;
  // each task's job goes first.
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) module->DeleteTask(*row);
  module->Finish();
  // The selection holds row numbers, which after the deletion would point at other tasks.
  view.ClearSelection(true);
  return true;
}

// --- Operations --------------------------------------------------------------------

bool TdckTasks::DuplicateTask() {
  TTasksModule* module = TasksModule();
  const TBatchTask* task = fmeTasks->FocusedTask();
  // Exactly one row must be selected; with several, or with no focused task, nothing is
  // duplicated.
  if (!module || !task || fmeTasks->vewTasks->Selected().Cardinality() != 1) return false;
  DuplicateBatchTask(module->Tasks(), *task);
  Navigator().GoToRoot();
  UpdateControls();
  return true;
}

bool TdckTasks::DeleteAllTasks() {
  TTasksModule* module = TasksModule();
  if (!module || module->Tasks().Count() == 0) return false;
  if (!Confirm(kDeleteAllTasks, kTasksClearHelp)) return false;
  module->Reset();
  module->DeleteAll();
  module->Finish();
  UpdateControls();
  return true;
}

void TdckTasks::SetQueue(const std::vector<std::string>& queue) {
  TTaskModule* module = TaskModule();
  if (!module) return;
  // The new queue replaces the old one entirely, so tasks left from an earlier run are not run
  // again.
  module->Queue().Clear();
  for (const std::string& unique : queue) module->Queue().Add(unique);
}

bool TdckTasks::RunQueue() {
  TTaskModule* module = TaskModule();
  if (!module) return false;
  // The Uniques are copied before the run starts, so the record does not depend on what the run
  // does to the queue. It is replaced even when the module then turns out not to be ready.
  last_run_.clear();
  for (int32_t i = 0; i < module->Queue().Count(); ++i)
    last_run_.push_back(module->Queue().GetString(i));
  // The result is brought up before the run because ProgressUpdated refreshes the result view only
  // while it is visible.
  SelectLastResults();
  // Declared outside the block so that the answer outlives the guard object, which ends the action
  // before the return.
  bool ready = false;
  {
    // Whatever the run raises, the action ends and the dock is refreshed.
    struct TEndTasksRun {
      // The guard exists before BeginAction is called, so EndAction follows even if BeginAction
      // throws. Each step has its own GuardQtCall because an exception leaving a destructor would
      // end the program.
      TdckTasks* dock;
      ~TEndTasksRun() {
        GuardQtCall("TdckTasks.EndAction", [this] { dock->EndAction(); });
        GuardQtCall("TdckTasks.UpdateControls", [this] { dock->UpdateControls(); });
      }
    } end{this};
    BeginAction();
    ready = module->Ready();
    if (ready) {
      try {
        module->RunQueued();
      } catch (...) {
        // The exception stops here and is reported while the action is still open. The method
        // still answers true, since the module was ready.
        module->Report("The tasks could not be run.", 7);
      }
    }
  }
  return ready;
}

void TdckTasks::ShowLastResults() {
  TResultModule* results = ResultModule();
  if (results) {
    results->Reset();
    // The current result may still be one loaded from a dropped file, so it is filled again from
    // the last run before the page is shown.
    results->Current().Assign(&results->Last());
    results->Finish();
  }
  SelectLastResults();
}

bool TdckTasks::RunTaskById(const std::string& id) {
  // The queue becomes this single task, so RunQueue also makes it the whole of last_run_, and a
  // later rerun repeats just this one.
  SetQueue({id});
  return RunQueue();
}

void TdckTasks::CopyResults() {
  TResultModule* results = ResultModule();
  if (!results) return;
  auto lines = MakeRef<TAdvStrings>();
  results->WriteText(*lines);
  std::vector<std::string> texts;
  for (int32_t i = 0; i < lines->Count(); ++i) texts.push_back(lines->GetString(i));
  QApplication::clipboard()->setText(ToQString(ResultClipboardText(texts)));
}

bool TdckTasks::LoadDroppedResult(const std::string& file) {
  TResultModule* results = ResultModule();
  if (!results) return false;
  results->Reset();
  // The outcome is kept for the caller; the module is finished and the results page selected
  // whether or not the file loaded.
  const bool loaded = results->TryLoadFromFile(file);
  results->Finish();
  SelectLastResults();
  return loaded;
}

void TdckTasks::DropResultFiles(const std::vector<std::string>& files) {
  // One result shows at a time: the first file.
  if (files.empty()) return;
  LoadDroppedResult(files.front());
  UpdateControls();
}

// --- Handlers ----------------------------------------------------------------------

void TdckTasks::mnuDuplicateClick() { DuplicateTask(); }
void TdckTasks::mnuDeleteAllClick() { DeleteAllTasks(); }
void TdckTasks::mnuViewTasksClick() { Navigator().GoToRoot(); }
void TdckTasks::mnuLastResultsClick() { ShowLastResults(); }
void TdckTasks::mnuCopyClick() { CopyResults(); }

void TdckTasks::mnuRunClick() {
  std::vector<std::string> queue;
  TTasksModule* tasks = TasksModule();
  TResultModule* results = ResultModule();
  // With the result on show, the task to run is the one it belongs to, not the selection in the
  // task list. A result without a Unique leaves the queue empty.
  if (fmeResult->isVisibleTo(this)) {
    if (results && !results->Current().Unique.empty()) queue.push_back(results->Current().Unique);
  } else if (tasks) {
    queue = QueueOfRows(tasks->Tasks(), fmeTasks->SelectedRows());
  }
  SetQueue(queue);
  RunQueue();
}

void TdckTasks::mnuRerunClick() {
  // SetQueue must come first: it copies last_run_ into the module's queue, and RunQueue then
  // clears last_run_ and refills it from that queue.
  SetQueue(last_run_);
  RunQueue();
}

void TdckTasks::mnuRunAllClick() {
  if (TTasksModule* tasks = TasksModule()) SetQueue(QueueOfAll(tasks->Tasks()));
  RunQueue();
}
