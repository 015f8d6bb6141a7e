/*
 * Joins the task list, the result view and the guide in one dock and shows the one that fits the
 * dock's location. LocationState reads that location and CurrentTask finds the task the commands
 * act on. For the pad, PadState gathers the facts, TasksPadOf decides, and ApplyPad sets the pad's
 * actions and the popup's items from the answer. Choosing a drop-down entry or drilling down only
 * moves the navigator; UpdateControls brings frames, drop-down, pad and synopsis in line with the
 * place. Away from the list, the Unique in the result module's current result names the current
 * task.
 */
#include "views/tasks/TasksDocks.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include "app/Talladors.h"
#include "app/tasks/BatchTasks.h"
#include "app/tasks/ResultModules.h"
#include "app/tasks/SchedulerBindings.h"
#include "app/tasks/TaskHooks.h"
#include "app/tasks/TaskModules.h"
#include "app/tasks/TaskResults.h"
#include "app/tasks/TasksModules.h"
#include "controls/ComboBoxes.h"
#include "controls/ComboItems.h"
#include "controls/QelImageLists.h"
#include "controls/QelView.h"
#include "controls/TaskPads.h"
#include "foundation/application/AdvApplications.h"
#include "foundation/application/AdvHTMLHelps.h"
#include "foundation/objects/AsciiCase.h"
#include "foundation/support/UiServices.h"
#include "foundation/widgets/QtGuards.h"
#include "model/selection/Synopses.h"
#include "model/summaries/Locations.h"
#include "views/docks/DockModules.h"
#include "views/docks/DockNavigators.h"
#include "views/docks/DockTaskpads.h"
#include "views/docks/GuideFrames.h"
#include "views/tasks/ResultFrames.h"
#include "views/tasks/TaskListFrames.h"

namespace {

constexpr int32_t kTasksLocationIndent = 16;
constexpr int32_t kTasksHelp = 8;
constexpr int32_t kTaskResultHelp = 300;

using TTasksPadTask = TDockPadTask<TdckTasks>;
using TTasksPadGroup = TDockPadGroup<TdckTasks>;

// Positions in TasksPadGroups: the groups here, each group's actions in the enums that follow.
// ApplyPad reaches the actions by these numbers, so an entry added or moved there needs the same
// change here, or visibility and captions land on the wrong action.
enum : int32_t { kTasksManagement, kTasksTasks, kTasksAdvanced };
enum : int32_t { kTasksOpen, kTasksSave };
enum : int32_t { kTasksNew, kTasksEdit, kTasksDuplicate, kTasksDelete, kTasksDeleteAll };
enum : int32_t {
  kTasksViewList,
  kTasksViewLast,
  kTasksCopy,
  kTasksRunSelected,
  kTasksRunLast,
  kTasksRunAll,
  kTasksViewScheduler
};

// Built on the first call and shared from then on. The captions are starting values: ApplyPad
// replaces those of Run selected and Run last with ones that name the task.
const std::vector<TTasksPadGroup>& TasksPadGroups() {
  static const std::vector<TTasksPadGroup> groups = {
      {"Management",
       {{"Open existing tasks", "mnuOpenClick", &TdckTasks::mnuOpenClick,
         QStyle::SP_DialogOpenButton},
        {"Save current tasks", "mnuSaveClick", &TdckTasks::mnuSaveClick,
         QStyle::SP_DialogSaveButton}}},
      {"Tasks",
       {{"New task", "mnuAddClick", &TdckTasks::mnuAddClick, QStyle::SP_FileDialogNewFolder},
        {"Edit selected task", "mnuEditClick", &TdckTasks::mnuEditClick,
         QStyle::SP_FileDialogDetailedView},
        {"Duplicate selected task", "mnuDuplicateClick", &TdckTasks::mnuDuplicateClick,
         QStyle::SP_FileIcon},
        {"Delete selected task", "mnuDeleteClick", &TdckTasks::mnuDeleteClick,
         QStyle::SP_TrashIcon},
        {"Delete all tasks", "mnuDeleteAllClick", &TdckTasks::mnuDeleteAllClick,
         QStyle::SP_DialogResetButton}}},
      {"Advanced",
       {{"View task list", "mnuViewTasksClick", &TdckTasks::mnuViewTasksClick,
         QStyle::SP_FileDialogListView},
        {"View last results", "mnuLastResultsClick", &TdckTasks::mnuLastResultsClick,
         QStyle::SP_FileDialogInfoView},
        {"Copy results to clipboard", "mnuCopyClick", &TdckTasks::mnuCopyClick,
         QStyle::SP_DialogSaveButton},
        {"Run selected task", "mnuRunClick", &TdckTasks::mnuRunClick, QStyle::SP_MediaPlay},
        {"Run last task", "mnuRerunClick", &TdckTasks::mnuRerunClick, QStyle::SP_MediaSeekForward},
        {"Run all tasks", "mnuRunAllClick", &TdckTasks::mnuRunAllClick,
         QStyle::SP_MediaSkipForward},
        // The crontab has no folder of jobs to show: the action stays hidden.
        {"View Windows Scheduler", "mnuSchedulerClick", nullptr, QStyle::SP_ComputerIcon}}}};
  return groups;
}

std::vector<std::string> TasksDockDroppedFiles(TDropHandle drop) {
  TUiServices& ui = UiServices();
  std::vector<std::string> files;
  const int32_t count = ui.DroppedFileCount(drop);
  for (int32_t i = 0; i < count; ++i) files.push_back(ui.DroppedFile(drop, i));
  // Comes after the last name is copied out, since the names are read through the handle. The
  // callers open the files only after this returns, so the drop is over by then.
  ui.FinishDrop(drop);
  return files;
}

}  // namespace

TdckTasks::TdckTasks(QWidget* parent)
    : TdckDocument(parent),
      fmeTasks(new TfmeTasks(pnlMiddle)),
      fmeResult(new TfmeResult(pnlMiddle)),
      mnuDrilldown(new QAction(QStringLiteral("Drilldown"), this)),
      mnuDuplicate(new QAction(QStringLiteral("Duplicate"), this)),
      mnuRun(new QAction(QStringLiteral("Run"), this)) {
  setObjectName(QStringLiteral("dckTasks"));
  setProperty(kHelpContextProperty, kTasksHelp);
  fmeTasks->setProperty(kHelpContextProperty, kTasksHelp);
  fmeGuide->setProperty(kHelpContextProperty, kTasksHelp);
  // The list and the guide share the dock's help topic, while a result has its own.
  fmeResult->setProperty(kHelpContextProperty, kTaskResultHelp);
  // The cast is unchecked: pnlMiddle must already have a QVBoxLayout at this point.
  auto* middle = static_cast<QVBoxLayout*>(pnlMiddle->layout());
  middle->addWidget(fmeTasks, 1);
  middle->addWidget(fmeResult, 1);
  // List and result take turns in the same space. The result starts hidden, so the list has the
  // room until UpdateControls chooses by location.
  fmeResult->hide();
  BuildPopup();
  ConnectViews();
}

TdckTasks::~TdckTasks() {
  padTasks->SetImages(nullptr);  // the pictures go before the pad
}

void TdckTasks::Initialise() {
  // Until the groups exist, RefreshTaskpad does no more than the base's part.
  BuildTaskpad();
  TdckDocument::Initialise();
  fmeTasks->RunInitialise();
  fmeResult->RunInitialise();
}

void TdckTasks::BuildTaskpad() { BuildDockTaskpad(*this, *padTasks, ilTasks_, TasksPadGroups()); }

void TdckTasks::BuildPopup() {
  // Drilldown, -, Add, Edit, Duplicate, Delete, -, Run.
  const std::pair<QAction*, const char*> items[] = {
      {mnuDrilldown, "mnuDrilldown"}, {mnuDuplicate, "mnuDuplicate"}, {mnuRun, "mnuRun"}};
  for (const auto& [action, name] : items) action->setObjectName(QString::fromLatin1(name));
  // Both inserts go before Add, one after the other, which gives Drilldown, separator, Add.
  // Duplicate goes in before Delete, and Run ends up last behind a separator of its own.
  pmDocument->insertAction(mnuAdd, mnuDrilldown);
  pmDocument->insertSeparator(mnuAdd);
  pmDocument->insertAction(mnuDelete, mnuDuplicate);
  pmDocument->addSeparator();
  pmDocument->addAction(mnuRun);
  connect(mnuDrilldown, &QAction::triggered, this,
          [this] { GuardQtCall("TdckTasks.mnuDrilldownClick", [this] { GoDown(); }); });
  connect(mnuDuplicate, &QAction::triggered, this,
          [this] { GuardQtCall("TdckTasks.mnuDuplicateClick", [this] { mnuDuplicateClick(); }); });
  connect(mnuRun, &QAction::triggered, this,
          [this] { GuardQtCall("TdckTasks.mnuRunClick", [this] { mnuRunClick(); }); });
  // Worked out anew as the menu opens: the list reports rows that enter the selection through
  // OnSelect, but a row that leaves it refreshes nothing.
  connect(pmDocument, &QMenu::aboutToShow, this, [this] { RefreshTaskpad(); });
  connect(fmeResult->pmResults, &QMenu::aboutToShow, this, [this] { RefreshTaskpad(); });
}

void TdckTasks::ConnectViews() {
  TQelView* list = fmeTasks->vewTasks;
  list->SetPopupMenu(pmDocument);
  const auto edit = [this] { GuardQtCall("TdckTasks.vewTasksDblClick", [this] { mnuEditClick(); }); };
  list->OnDblClick = [edit](TQelView*) { edit(); };
  list->OnImageDblClick = [edit](TQelView*, int32_t) { edit(); };
  // Insert, F2 and Delete on the list run Add, Edit and Delete, when the
  // popup's rules let them.
  list->OnKeyDown = [this](TQelView*, QKeyEvent* event) {
    // Shift+Delete or Ctrl+Insert do nothing here. Qt marks keys of the numeric keypad with
    // KeypadModifier, so those are passed over as well.
    if (event->modifiers() != Qt::NoModifier) return;
    QAction* item = event->key() == Qt::Key_Insert   ? mnuAdd
                    : event->key() == Qt::Key_F2     ? mnuEdit
                    : event->key() == Qt::Key_Delete ? mnuDelete
                                                     : nullptr;
    if (!item) return;
    // The items' enabled state may date from another focused row, so it is worked out before it is
    // asked.
    RefreshTaskpad();
    if (item->isEnabled()) item->trigger();
  };
  list->OnLink = [this](TQelView*, int32_t, const std::string&) {
    GuardQtCall("TdckTasks.vewTasksLink", [this] {
      // The button stands for the whole rule: at the list, one selected row, a result to show, and
      // a dock that is not busy. It is refreshed first so that the answer fits the row just
      // clicked.
      RefreshTaskpad();
      if (btnDown->isEnabled()) GoDown();
    });
  };
  fmeTasks->OnSelect = [this] {
    GuardQtCall("TdckTasks.UpdateTaskpad", [this] { RefreshTaskpad(); });
  };
  list->OnDropFiles = [this](TQelView*, TDropHandle drop) {
    GuardQtCall("TdckTasks.vewTasksDropFiles", [this, drop] {
      OpenDroppedTasks(TasksDockDroppedFiles(drop));
    });
  };
  TQelView* results = fmeResult->vewSynopsis;
  results->OnDropFiles = [this](TQelView*, TDropHandle drop) {
    GuardQtCall("TdckTasks.vewSynopsisDropFiles", [this, drop] {
      DropResultFiles(TasksDockDroppedFiles(drop));
    });
  };
  fmeResult->OnCopyResults = [this] { CopyResults(); };
}

// --- Modules -----------------------------------------------------------------------

void TdckTasks::SetTasksModule(TTasksModule* module) {
  tasks_module_ = module;
  // A null module clears the frame's list too, so the frame keeps no pointer to tasks it no longer
  // has.
  fmeTasks->SetTasks(module ? &module->Tasks() : nullptr);
}

TTasksModule* TdckTasks::TasksModule() const {
  return DockModuleOf(tasks_module_, Context().application, TModuleKind::Tasks);
}

TTaskModule* TdckTasks::TaskModule() const {
  return DockModuleOf(task_module_, Context().application, TModuleKind::Task);
}

TResultModule* TdckTasks::ResultModule() const {
  return DockModuleOf(result_module_, Context().application, TModuleKind::Result);
}

void TdckTasks::SetTaskEditor(TTaskEditor editor) { fmeTasks->SetTaskEditor(std::move(editor)); }

int32_t TdckTasks::TaskIndexOf(const std::string& unique) const {
  TTasksModule* module = TasksModule();
  // An empty Unique, as every place but a task's has, is turned down without a search.
  return module && !unique.empty() ? module->Tasks().IndexOfUnique(unique) : -1;
}

// None at the guide, the focused row's task at the list, and elsewhere the task of the result held
// by the result module. The selection plays no part: a focused row is enough.
TBatchTask* TdckTasks::CurrentTask() const {
  const TTasksLocation location = LocationState();
  if (location.place == TTasksPlace::Guide) return nullptr;
  if (location.place == TTasksPlace::List) return fmeTasks->FocusedTask();
  TTasksModule* tasks = TasksModule();
  TResultModule* results = ResultModule();
  if (!tasks || !results || results->Current().Unique.empty()) return nullptr;
  // A result can outlast its task; when the list no longer has the Unique, no task is current.
  return tasks->FindTask(results->Current().Unique);
}

// --- Locations ---------------------------------------------------------------------

TTasksLocation TdckTasks::LocationState() const {
  // Navigator() is not const, hence the cast; it is only asked a question here.
  const bool guide = const_cast<TdckTasks*>(this)->Navigator().IsGuideLocation();
  std::vector<std::string> parts;
  const TAdvStrings& location = Location().Parts();
  for (int32_t i = 0; i < location.Count(); ++i) parts.push_back(location.GetString(i));
  return TasksLocationOf(guide, parts);
}

void TdckTasks::SelectTask(const std::string& unique) {
  // The path holds the Unique and not the name, so two tasks of one name stay apart and a renamed
  // task keeps its location.
  const std::vector<std::string> parts{kTasksDockName, unique};
  Navigator().GoToParts(parts);
}

void TdckTasks::SelectLastResults() {
  const std::vector<std::string> parts{kTasksDockName, kLastResultsLocation};
  Navigator().GoToParts(parts);
}

void TdckTasks::AddFixedLocations() {
  // The base must add exactly one entry, Home, and the rest must follow in this order, because
  // TasksLocationIndex and TasksSelectionOf count on it. With 2 tasks: Home 0, Tasks 1, the tasks
  // 2 and 3, Last Results 4, Guide 5.
  TdckDocument::AddFixedLocations();
  cboLocations->AddItem(kTasksDockName)->Indent = kTasksLocationIndent;
  if (TTasksModule* module = TasksModule()) {
    for (int32_t i = 0; i < module->Tasks().Count(); ++i) {
      cboLocations->AddItem(module->Tasks().GetTask(i)->Name)->Indent = 2 * kTasksLocationIndent;
    }
  }
  cboLocations->AddItem(kLastResultsLocation)->Indent = 2 * kTasksLocationIndent;
  TQelComboItem* guide = cboLocations->AddItem("Guide");
  guide->Image = 1;
  guide->Indent = kTasksLocationIndent;
}

int32_t TdckTasks::GetLocationIndex() const {
  const TTasksLocation location = LocationState();
  TTasksModule* module = TasksModule();
  const int32_t count = module ? module->Tasks().Count() : 0;
  // Away from a task the index is -1, which does no harm: TasksLocationIndex reads it only at a
  // task.
  return TasksLocationIndex(location, count, TaskIndexOf(location.unique));
}

std::string TdckTasks::GetLocationText() const {
  const TTasksLocation location = LocationState();
  TTasksModule* module = TasksModule();
  // Stays null when the location names a task that is not in the list; the text is then just the
  // dock's name.
  const TBatchTask* task =
      module && location.place == TTasksPlace::Task ? module->FindTask(location.unique) : nullptr;
  return TasksLocationText(location, task ? &task->Name : nullptr);
}

void TdckTasks::LocationSelected(int32_t index) {
  TTasksModule* module = TasksModule();
  const int32_t count = module ? module->Tasks().Count() : 0;
  const TTasksSelection selection = TasksSelectionOf(index, count);
  switch (selection.choice) {
    case TTasksChoice::Home:
      Navigator().GoHome();
      break;
    case TTasksChoice::Guide:
      Navigator().ShowGuide();
      break;
    case TTasksChoice::LastResults:
      SelectLastResults();
      break;
    case TTasksChoice::List:
      Navigator().GoToRoot();
      break;
    case TTasksChoice::Task:
      // The module cannot be null here: without one the count is 0, and TasksSelectionOf then
      // never answers Task.
      SelectTask(module->Tasks().GetTask(selection.task)->Unique);
      break;
  }
}

void TdckTasks::GoDown() {
  // The focused row survives while another frame shows, so the place is checked before it is used.
  if (LocationState().place != TTasksPlace::List) return;
  if (const TBatchTask* task = fmeTasks->FocusedTask()) SelectTask(task->Unique);
}

void TdckTasks::DoGuideLink(const std::string& link) {
  TDockOwner* owner = Context().owner;
  // Commands match in either case: "addtask" and "addTask" are the same link.
  const auto is = [&link](const char* command) { return AsciiEqualsIgnoreCase(link, command); };
  if (is("storages") || is("reports")) {
    if (owner) {
      const char* dock = is("storages") ? "Storages" : "Reports";
      owner->SwitchToDockName(dock);
      owner->RefreshDockNamed(dock);
    }
  } else if (is("addTask")) {
    // The list comes up before the editor does, and a task added on OK appears there with the
    // update; after Cancel there is nothing to update.
    Navigator().GoToRoot();
    if (DoAdd()) UpdateControls();
  } else if (is("aboutTasks")) {
    if (Context().help) Context().help->Call(kHHHelpContext, {}, kTasksHelp);
  } else if (is("hideguide")) {
    btnInformationClickTasks();
  } else if (is("results")) {
    // The guide's mention of the results leads nowhere of its own.
  } else {
    TdckDocument::DoGuideLink(link);
  }
}

void TdckTasks::btnInformationClickTasks() {
  if (Navigator().IsGuideLocation()) {
    Navigator().GoToRoot();
  } else {
    Navigator().ShowGuide();
  }
}

// --- Refresh -----------------------------------------------------------------------

void TdckTasks::UpdateControls() {
  const TTasksLocation location = LocationState();
  TTasksModule* tasks = TasksModule();
  // Keeps the frame on the same list that the drop-down and the pad read through TasksModule().
  if (tasks && fmeTasks->Tasks() != &tasks->Tasks()) fmeTasks->SetTasks(&tasks->Tasks());
  const TBatchTask* task =
      tasks && location.place == TTasksPlace::Task ? tasks->FindTask(location.unique) : nullptr;
  const bool guide = location.place == TTasksPlace::Guide;
  // Exactly one of the three frames is made visible, as Last Results and a single task share the
  // result frame.
  fmeGuide->setVisible(guide);
  fmeTasks->setVisible(location.place == TTasksPlace::List);
  fmeResult->setVisible(location.place == TTasksPlace::LastResults ||
                        location.place == TTasksPlace::Task);
  TdckDocument::UpdateControls();
  UpdateLocations();
  RefreshTaskpad();
  if (!guide) {
    // isVisibleTo tells whether the frame would show if the dock did, so the right frame is
    // refreshed even while the dock itself is hidden.
    if (fmeTasks->isVisibleTo(this)) {
      fmeTasks->UpdateControls();
      // Done a second time because the frame has just reread and perhaps sorted the tasks, which
      // can put another task under the focused row or change what it allows.
      RefreshTaskpad();
    } else if (fmeResult->isVisibleTo(this)) {
      // Only a task's own place loads a result. Last Results shows whatever the result module
      // holds at the moment.
      if (location.place == TTasksPlace::Task) ShowTaskResult(task, location.unique);
      TResultModule* results = ResultModule();
      fmeResult->SetResult(results ? &results->Current() : nullptr);
    }
  }
  // While the dock is busy, the synopsis on show is left alone.
  if (!IsBusy()) {
    if (TResultModule* results = ResultModule()) ShowSynopsis(results->Synopsis());
    if (tasks) ShowSynopsis(tasks->Synopsis());
  }
}

void TdckTasks::ShowTaskResult(const TBatchTask* task, const std::string& unique) {
  TResultModule* results = ResultModule();
  if (!results) return;
  results->Reset();
  // Finish has to follow Reset on each way out. The destructor sees to that at the early return,
  // at the end and when loading throws.
  struct TFinishResults {
    TResultModule* module;
    ~TFinishResults() { module->Finish(); }
  } finish{results};
  // Tested from left to right, so a missing task is never looked up. No task, no stored result and
  // a failed load all end in the cleared result below.
  if (task && results->HasResult(*task) && results->LoadResult(*task)) return;
  // The view then reads that no results are available for the task.
  results->Current().Clear();
  results->Current().Name = task ? task->Name : std::string();
  // Kept even without a result, since CurrentTask finds the task by this Unique and it can then
  // still be edited or run from here. When the list lacks the task, the location's Unique is used.
  results->Current().Unique = task ? task->Unique : unique;
}

TTasksPad TdckTasks::PadState() const {
  TTasksPadFacts facts;
  const TTasksLocation location = LocationState();
  facts.guide = location.place == TTasksPlace::Guide;
  facts.at_list = location.place == TTasksPlace::List;
  facts.at_last_results = location.place == TTasksPlace::LastResults;
  TTasksModule* tasks = TasksModule();
  TResultModule* results = ResultModule();
  const TBatchTask* current = CurrentTask();
  facts.has_current = current != nullptr;
  if (current) {
    facts.current_name = current->Name;
    facts.current_has_result = results && results->HasResult(*current);
  }
  // Counts the view's selection, which is separate from the focused row: a task can be current
  // with 0 rows selected.
  facts.selected_rows = fmeTasks->vewTasks->Selected().Cardinality();
  facts.tasks = tasks ? tasks->Tasks().Count() : 0;
  if (tasks && !last_run_.empty()) {
    // Only the first id is looked up. If that task is gone, Run last is not offered even when
    // others of the run remain; the count is that of the whole run.
    if (const TBatchTask* first = tasks->FindTask(last_run_.front())) {
      facts.last_run_known = true;
      facts.last_run_name = first->Name;
      facts.last_run_count = static_cast<int32_t>(last_run_.size());
    }
  }
  facts.scheduler_connected = tasks && tasks->Scheduler() && tasks->Scheduler()->Connected();
  return TasksPadOf(facts);
}

void TdckTasks::RefreshTaskpad() {
  TdckDocument::RefreshTaskpad();
  // ApplyPad reaches groups 0 to 2, so a refresh that comes before all three are built stops here.
  if (padTasks->Groups().Count() <= kTasksAdvanced) return;
  const TTasksPad pad = PadState();
  // Being busy is not among the facts TasksPadOf gets, so it is added for the button here.
  btnDown->setEnabled(pad.down && !IsBusy());
  ApplyPad(pad);
  padTasks->update();
}

void TdckTasks::ApplyPad(const TTasksPad& pad) {
  TQelGroups& groups = padTasks->Groups();
  const auto show = [&groups](int32_t group, int32_t action, bool visible,
                              const std::string& caption = {}) {
    TQelAction* shown = groups.GetItem(group)->Actions.GetItem(action);
    shown->Visible = visible;
    // An empty caption leaves the old one standing. For the two run actions that happens only
    // while they are hidden, as TasksPadOf fills the caption whenever it shows one.
    if (!caption.empty()) shown->Name = caption;
  };
  show(kTasksManagement, kTasksSave, pad.save);
  show(kTasksTasks, kTasksNew, true);
  show(kTasksTasks, kTasksEdit, pad.edit);
  show(kTasksTasks, kTasksDuplicate, pad.duplicate);
  show(kTasksTasks, kTasksDelete, pad.delete_selected);
  show(kTasksTasks, kTasksDeleteAll, pad.delete_all);
  show(kTasksAdvanced, kTasksViewList, pad.view_task_list);
  show(kTasksAdvanced, kTasksViewLast, pad.view_last_results);
  show(kTasksAdvanced, kTasksCopy, pad.copy_results);
  show(kTasksAdvanced, kTasksRunSelected, pad.run_selected, pad.run_selected_caption);
  show(kTasksAdvanced, kTasksRunLast, pad.run_last, pad.run_last_caption);
  show(kTasksAdvanced, kTasksRunAll, pad.run_all);
  // The crontab has no folder of jobs to open, connected or not.
  show(kTasksAdvanced, kTasksViewScheduler, false);
  // The pad hides what does not apply, while the popup keeps its items and disables them. Insert,
  // F2 and Delete on the list go by these enabled states too.
  mnuDrilldown->setEnabled(pad.popup_drilldown);
  mnuAdd->setEnabled(true);
  mnuEdit->setEnabled(pad.popup_edit);
  mnuDuplicate->setEnabled(pad.duplicate);
  mnuDelete->setEnabled(pad.popup_delete);
  mnuRun->setEnabled(pad.popup_run);
}
