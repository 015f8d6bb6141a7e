/*
 * Builds the three pages of the task dialog and moves one batch task's data between the task and
 * the controls. The constructor makes the widgets first and connects the signals last;
 * LoadControls then fills the fields, and SaveControls writes them back and commits the task.
 * UpdateControls is the shared refresh: it rebuilds the schedule and action lists from the task,
 * so an operation changes the data and calls it instead of touching rows. Row numbers are the link
 * back to the data: a row's position is its index in the job's triggers or in actions_. On OK,
 * done runs the name check before the base class closes the dialog.
 */
#include "views/tasks/TaskDialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/Settings.h"
#include "app/Talladors.h"
#include "app/schedulers/AdvSchedulers.h"
#include "app/tasks/BatchTasks.h"
#include "app/tasks/SchedulerBindings.h"
#include "app/tasks/TaskActions.h"
#include "controls/LifeCycles.h"
#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "reports/tasks/EmailSettings.h"
#include "reports/tasks/Paths.h"
#include "reports/tasks/PublishTasks.h"
#include "views/tasks/TaskDialogRules.h"

namespace {

// The mail client's transport (the other is SMTP).
constexpr uint8_t kTaskMailClientTransport = 1;

// The caption may hold an "&" shortcut; it moves the focus once the caller sets a buddy, as
// BuildGeneral does for the name and the key.
QLabel* NewTaskNote(QWidget* parent, const char* name, std::string_view text) {
  auto* label = new QLabel(ToQString(text), parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setWordWrap(true);
  return label;
}

QPushButton* NewTaskButton(QWidget* parent, const char* name, const char* text) {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  button->setObjectName(QString::fromLatin1(name));
  // Push buttons inside a dialog are auto-default unless told otherwise, so without this Enter in
  // an edit could press Add, Edit or Delete instead of the dialog's default button.
  button->setAutoDefault(false);
  return button;
}

QTreeWidget* NewTaskList(QWidget* parent, const char* name, const char* accessible, const QStringList& columns) {
  auto* list = new QTreeWidget(parent);
  list->setObjectName(QString::fromLatin1(name));
  list->setAccessibleName(QString::fromLatin1(accessible));
  list->setHeaderLabels(columns);
  list->setRootIsDecorated(false);
  list->setAlternatingRowColors(true);
  // Qt emits customContextMenuRequested under this policy only; the popups connected in
  // WireHandlers depend on it.
  list->setContextMenuPolicy(Qt::CustomContextMenu);
  list->header()->setAccessibleName(QString::fromLatin1(accessible) + QStringLiteral(" columns"));
  return list;
}

// The Add, Edit and Delete buttons above a list.
QHBoxLayout* NewTaskButtonRow(std::initializer_list<QPushButton*> buttons) {
  auto* row = new QHBoxLayout();
  for (QPushButton* button : buttons) row->addWidget(button);
  // The stretch takes the spare width, which keeps the buttons at their natural size on the left.
  row->addStretch();
  return row;
}

}  // namespace

// actions_ starts as an empty list without a storages folder, so that Actions() and FillActions
// have an object to work on before LoadControls replaces it.
TdlgTask::TdlgTask(QWidget* parent) : TdlgTallador(parent), actions_(new TTaskActions()) {
  setObjectName(QStringLiteral("dlgTask"));
  setWindowTitle(QStringLiteral("Task Properties"));
  pcTasks = new QTabWidget(pnlClient);
  pcTasks->setObjectName(QStringLiteral("pcTasks"));
  pcTasks->setAccessibleName(QStringLiteral("Task pages"));
  auto* layout = new QVBoxLayout(pnlClient);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(pcTasks);
  BuildGeneral();
  BuildSchedules();
  BuildActions();
  // Must stay after the three Build calls. Adding the first tab makes QTabWidget emit
  // currentChanged, and its handler, UpdateControls, uses widgets of all three pages.
  WireHandlers();
  resize(560, 440);
}

// The header only forward-declares TTaskActions, so the destructor, which gives up actions_,
// stands here where the type is complete.
TdlgTask::~TdlgTask() = default;

void TdlgTask::BuildGeneral() {
  tsGeneral = new QWidget(pcTasks);
  tsGeneral->setObjectName(QStringLiteral("tsGeneral"));
  pcTasks->addTab(tsGeneral, QStringLiteral("&General"));
  auto* intro = NewTaskNote(tsGeneral, "lblGeneral",
                            "Tasks allow you to import from log files and generate reports at a scheduled time.");
  edtName = new QLineEdit(tsGeneral);
  edtName->setObjectName(QStringLiteral("edtName"));
  edtName->setAccessibleName(QStringLiteral("Name"));
  auto* name_label = NewTaskNote(tsGeneral, "lblName", "&Name");
  name_label->setBuddy(edtName);
  edtKey = new QLineEdit(tsGeneral);
  edtKey->setObjectName(QStringLiteral("edtKey"));
  edtKey->setAccessibleName(QStringLiteral("Key"));
  // The key is for display and copying: LoadControls fills it and SaveControls does not write it
  // back.
  edtKey->setReadOnly(true);
  auto* key_label = NewTaskNote(tsGeneral, "lblKey", "&Key");
  key_label->setBuddy(edtKey);
  chkNotify = new QCheckBox(QStringLiteral("&Send results by email to:"), tsGeneral);
  chkNotify->setObjectName(QStringLiteral("chkNotify"));
  edtNotify = new QLineEdit(tsGeneral);
  edtNotify->setObjectName(QStringLiteral("edtNotify"));
  edtNotify->setAccessibleName(QStringLiteral("Send results by email to"));
  chkEnabled = new QCheckBox(QStringLiteral("&Allow this task to run as scheduled."), tsGeneral);
  chkEnabled->setObjectName(QStringLiteral("chkEnabled"));
  lblMapiWarning = NewTaskNote(tsGeneral, "lblMapiWarning", kTaskMapiWarning);
  // Hidden until UpdateControls has looked at the mail transport.
  lblMapiWarning->hide();
  auto* column = new QVBoxLayout(tsGeneral);
  column->addWidget(intro);
  for (auto [label, edit] : {std::pair<QWidget*, QWidget*>{name_label, edtName}, {key_label, edtKey}}) {
    auto* row = new QHBoxLayout();
    // The shared minimum width lines up the left edges of the two edits.
    label->setMinimumWidth(60);
    row->addWidget(label);
    row->addWidget(edit, 1);
    column->addLayout(row);
  }
  column->addSpacing(8);
  column->addWidget(chkNotify);
  column->addWidget(edtNotify);
  column->addWidget(chkEnabled);
  column->addStretch();
  column->addWidget(lblMapiWarning);
}

void TdlgTask::BuildSchedules() {
  tsSchedules = new QWidget(pcTasks);
  tsSchedules->setObjectName(QStringLiteral("tsSchedules"));
  pcTasks->addTab(tsSchedules, QStringLiteral("&Schedules"));
  auto* intro = NewTaskNote(tsSchedules, "lblSchedules",
                            "Specify when to run the task.  You can have multiple schedules for running this task.");
  btnAddSchedule = NewTaskButton(tsSchedules, "btnAddSchedule", "A&dd");
  btnEditSchedule = NewTaskButton(tsSchedules, "btnEditSchedule", "&Edit");
  btnDeleteSchedule = NewTaskButton(tsSchedules, "btnDeleteSchedule", "De&lete");
  vewTriggers = NewTaskList(tsSchedules, "vewTriggers", "Schedules", {QStringLiteral("Schedules")});
  // The menu belongs to the dialog and is reused for each popup; its entries call the same methods
  // as the buttons above the list.
  pmTriggers = new QMenu(this);
  pmTriggers->setObjectName(QStringLiteral("pmTriggers"));
  connect(pmTriggers->addAction(QStringLiteral("Add")), &QAction::triggered, this, [this] { AddSchedule(); });
  connect(pmTriggers->addAction(QStringLiteral("Edit")), &QAction::triggered, this, [this] { EditFocusedSchedule(); });
  connect(pmTriggers->addAction(QStringLiteral("Delete")), &QAction::triggered, this, [this] { DeleteSchedule(); });
  auto* column = new QVBoxLayout(tsSchedules);
  column->addWidget(intro);
  column->addLayout(NewTaskButtonRow({btnAddSchedule, btnEditSchedule, btnDeleteSchedule}));
  column->addWidget(vewTriggers, 1);
}

void TdlgTask::BuildActions() {
  tsActions = new QWidget(pcTasks);
  tsActions->setObjectName(QStringLiteral("tsActions"));
  pcTasks->addTab(tsActions, QStringLiteral("&Actions"));
  auto* intro = NewTaskNote(tsActions, "lblActions", "Specify the actions to run for this task.");
  btnAddAction = NewTaskButton(tsActions, "btnAddAction", "A&dd");
  btnEditAction = NewTaskButton(tsActions, "btnEditAction", "&Edit");
  btnDeleteAction = NewTaskButton(tsActions, "btnDeleteAction", "De&lete");
  vewActions = NewTaskList(tsActions, "vewActions", "Actions", {QStringLiteral("Action"), QStringLiteral("Description")});
  // Several actions can be deleted at once, while editing needs exactly one selected row; the
  // selection handler and FillActions set the buttons to match.
  vewActions->setSelectionMode(QAbstractItemView::ExtendedSelection);
  vewActions->header()->resizeSection(0, 170);
  pmAddAction = new QMenu(this);
  pmAddAction->setObjectName(QStringLiteral("pmAddAction"));
  // The captions with their handlers, in menu order. The 1 and 2 passed to mnuImportOrReloadClick
  // are the action kinds for the "Check" and "Reload" names, the same numbers EditAction switches
  // on.
  const std::vector<std::pair<const char*, std::function<void()>>> entries = {
      {"Import log files into new storage", [this] { mnuImportToNewClick(); }},
      {"Import from database into new storage", [this] { mnuImportDatabaseToNewClick(); }},
      {"Import new hits to existing storage", [this] { mnuImportOrReloadClick(1); }},
      {"Reload all hits in a storage", [this] { mnuImportOrReloadClick(2); }},
      {"Import Windows users", [this] { mnuImportUsersClick(); }},
      {"Resolve IPs", [this] { mnuResolveIpsClick(); }},
      {"Split storage", [this] { mnuSplitStorageClick(); }},
      {"Run a report", [this] { mnuReportClick(); }},
      {"Import &CSV to Aliases", [this] { mnuImportCSVAliasesClick(); }},
  };
  for (const auto& [caption, handler] : entries) {
    QAction* action = pmAddAction->addAction(QString::fromUtf8(caption));
    // The handler is copied into the slot because entries is a local that is gone when
    // BuildActions returns, long before a menu entry can be chosen.
    connect(action, &QAction::triggered, this,
            [handler = handler] { GuardQtCall("TdlgTask.AddAction", [&] { handler(); }); });
  }
  // With a menu set, a click on the button opens that menu, which is why WireHandlers connects no
  // clicked handler for it.
  btnAddAction->setMenu(pmAddAction);
  pmActions = new QMenu(this);
  pmActions->setObjectName(QStringLiteral("pmActions"));
  mnuActionEdit = pmActions->addAction(QStringLiteral("Edit"));
  mnuActionDelete = pmActions->addAction(QStringLiteral("Delete"));
  auto* column = new QVBoxLayout(tsActions);
  column->addWidget(intro);
  column->addLayout(NewTaskButtonRow({btnAddAction, btnEditAction, btnDeleteAction}));
  column->addWidget(vewActions, 1);
}

void TdlgTask::WireHandlers() {
  // Wraps a member function in a slot that runs it inside GuardQtCall under the given label. The
  // slot takes no arguments, so the same wrapper fits clicked(bool), triggered(bool) and
  // itemDoubleClicked(item, column). The inner lambda captures by value because it outlives this
  // call.
  const auto guarded = [this](const char* where, void (TdlgTask::*handler)()) {
    return [this, where, handler] { GuardQtCall(where, [&] { (this->*handler)(); }); };
  };
  // Changing the page refreshes everything, so the lists shown are rebuilt from the task's present
  // state.
  connect(pcTasks, &QTabWidget::currentChanged, this, [this] { UpdateControls(); });
  connect(chkNotify, &QCheckBox::toggled, this, [this] { UpdateControls(); });
  connect(btnAddSchedule, &QPushButton::clicked, this, guarded("TdlgTask.AddSchedule", &TdlgTask::AddSchedule));
  connect(btnEditSchedule, &QPushButton::clicked, this,
          guarded("TdlgTask.EditFocusedSchedule", &TdlgTask::EditFocusedSchedule));
  connect(btnDeleteSchedule, &QPushButton::clicked, this, guarded("TdlgTask.DeleteSchedule", &TdlgTask::DeleteSchedule));
  connect(vewTriggers, &QTreeWidget::itemDoubleClicked, this,
          guarded("TdlgTask.EditFocusedSchedule", &TdlgTask::EditFocusedSchedule));
  // For a scroll area such as the tree, the signal's position is relative to the viewport and not
  // to the widget with its header, so the viewport does the mapping.
  connect(vewTriggers, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { pmTriggers->popup(vewTriggers->viewport()->mapToGlobal(at)); });
  connect(btnEditAction, &QPushButton::clicked, this, guarded("TdlgTask.EditAction", &TdlgTask::EditAction));
  connect(btnDeleteAction, &QPushButton::clicked, this, guarded("TdlgTask.DeleteActions", &TdlgTask::DeleteActions));
  connect(mnuActionEdit, &QAction::triggered, this, guarded("TdlgTask.EditAction", &TdlgTask::EditAction));
  connect(mnuActionDelete, &QAction::triggered, this, guarded("TdlgTask.DeleteActions", &TdlgTask::DeleteActions));
  // A double click on a row, its image included, edits it.
  connect(vewActions, &QTreeWidget::itemDoubleClicked, this, guarded("TdlgTask.EditAction", &TdlgTask::EditAction));
  // Follows selection changes made by the user; FillActions blocks the list's signals while it
  // rebuilds and repeats these settings itself.
  connect(vewActions, &QTreeWidget::itemSelectionChanged, this, [this] {
    const bool one = SelectedActionRows().size() == 1;
    btnEditAction->setEnabled(one);
    mnuActionEdit->setEnabled(one);
    btnDeleteAction->setEnabled(!SelectedActionRows().empty());
  });
  connect(vewActions, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { pmActions->popup(vewActions->viewport()->mapToGlobal(at)); });
}

// Either pointer may be null. Without a task nothing is loaded or saved and the action handlers do
// nothing; without the task list the name check is skipped and "Resolve IPs" cannot be added or
// edited.
void TdlgTask::SetTask(TBatchTasks* tasks, TBatchTask* task) {
  tasks_ = tasks;
  task_ = task;
}

void TdlgTask::SetWithCancel(bool with_cancel) { btnCancel->setVisible(with_cancel); }

// Null when there is no task, the task has no job object, or the job has no scheduled task.
// Callers must test it before using the triggers.
TAdvScheduledTask* TdlgTask::ScheduledJob() const {
  TAdvScheduledJob* job = task_ ? task_->JobObject() : nullptr;
  return job ? job->ScheduledTask() : nullptr;
}

void TdlgTask::LoadControls() {
  TdlgTallador::LoadControls();
  // A value set by the caller wins; the running program's settings only fill the gap. If there is
  // no application either, the pointer stays null and UpdateControls keeps the warning hidden.
  if (!EmailSettings) {
    if (const TTallador* app = TalladorApplication()) EmailSettings = &app->Settings().Emails();
  }
  if (StoragesFolder.empty()) {
    if (const TTallador* app = TalladorApplication()) StoragesFolder = app->Settings().Paths().GetMatch("Storages");
  }
  // Made once the folder is settled, and before the lines below, whose signals can run
  // UpdateControls and so FillActions on this object.
  actions_ = TRef<TTaskActions>(new TTaskActions(StoragesFolder));
  pcTasks->setCurrentWidget(tsGeneral);
  if (!task_) return;
  // Comes before the fields are read, so that the controls show the task as Refresh leaves it.
  task_->Refresh();
  edtName->setText(ToQString(task_->Name));
  edtKey->setText(ToQString(task_->Unique));
  edtNotify->setText(ToQString(TaskNotifyText(task_->Notify())));
  chkNotify->setChecked(task_->Notify().Enabled());
  // A task that is not scheduled shows its enabled state but does not let the user change it.
  chkEnabled->setEnabled(task_->Scheduled());
  chkEnabled->setChecked(task_->Enabled());
  // setChecked above reaches UpdateControls only when the check state really changes, so the rows
  // are built here in either case.
  FillActions();
}

void TdlgTask::SaveControls() {
  TdlgTallador::SaveControls();
  if (!task_) return;
  task_->Name = ToStdString(edtName->text());
  task_->Notify().SetEnabled(chkNotify->isChecked());
  SetTaskNotifyText(task_->Notify(), ToStdString(edtNotify->text()));
  // A disabled check box still holds the value LoadControls gave it, so for an unscheduled task
  // that value is written back.
  task_->SetEnabled(chkEnabled->isChecked());
  // The general fields are kept whatever the crontab answers; a table that
  // cannot be written is told.
  try {
    // Last, after the fields are in the task. An EAdvanced is shown and goes no further, so the
    // caller carries on as after a successful save; other exception types pass through.
    task_->Commit();
  } catch (const EAdvanced& error) {
    ShowException(error);
  }
}

void TdlgTask::UpdateControls() {
  TdlgTallador::UpdateControls();
  const bool notify = chkNotify->isChecked();
  edtNotify->setEnabled(notify);
  QPalette palette = edtNotify->palette();
  palette.setColor(QPalette::Base, palette.color(notify ? QPalette::Active : QPalette::Disabled,
                                                 notify ? QPalette::Base : QPalette::Button));
  edtNotify->setPalette(palette);
  // Looked up again at each refresh; null settings count as no warning.
  lblMapiWarning->setVisible(EmailSettings && EmailSettings->Transport == kTaskMailClientTransport);
  FillTriggers();
  FillActions();
}

// With nothing to check against, closing is allowed. Otherwise a problem is told first, then the
// General page is brought up before the focus moves, since the name edit may be on a hidden page.
bool TdlgTask::FormCloseQuery() {
  if (!task_ || !tasks_) return true;
  const std::string problem = TaskNameProblem(*tasks_, *task_, ToStdString(edtName->text()));
  if (problem.empty()) return true;
  ShowInformation(problem, 0);
  pcTasks->setCurrentWidget(tsGeneral);
  edtName->setFocus();
  return false;
}

// Only OK is checked; any other result closes the dialog whatever the name is.
void TdlgTask::done(int result) {
  if (result == static_cast<int>(TModalResult::OK)) {
    // Starts as false so that a check cut short by an exception leaves the dialog open instead of
    // accepting an unchecked name.
    bool may_close = false;
    GuardQtCall("TdlgTask.FormCloseQuery", [&] { may_close = FormCloseQuery(); });
    if (!may_close) return;
  }
  TdlgTallador::done(result);
}

void TdlgTask::FillTriggers() {
  // Read before clear(), which drops the current item along with the rows.
  const int focused = FocusedTrigger();
  vewTriggers->clear();
  TAdvScheduledTask* job = ScheduledJob();
  // Without a job all three buttons go off and the list stays empty. With one, Add stays on, and
  // the last lines turn Edit and Delete off again when there are no triggers.
  for (QPushButton* button : {btnAddSchedule, btnEditSchedule, btnDeleteSchedule}) button->setEnabled(job != nullptr);
  if (!job) return;
  const QIcon icon = style()->standardIcon(QStyle::SP_FileDialogDetailedView);
  for (int i = 0; i < job->Triggers.Count(); ++i) {
    const TAdvScheduledTaskTrigger& trigger = job->Triggers.GetTrigger(i);
    auto* item = new QTreeWidgetItem(vewTriggers, {ToQString(trigger.GetText())});
    item->setIcon(0, icon);
    if (!trigger.GetEnabled()) item->setForeground(0, palette().color(QPalette::Disabled, QPalette::Text));
  }
  if (vewTriggers->topLevelItemCount() > 0) {
    // Keeps the focus near where it was. If the last of three schedules (index 2) was deleted, two
    // rows remain and clamp(2, 0, 1) gives 1, the new last row; with no earlier focus, -1 becomes
    // 0.
    vewTriggers->setCurrentItem(vewTriggers->topLevelItem(std::clamp(focused, 0, vewTriggers->topLevelItemCount() - 1)));
  }
  btnEditSchedule->setEnabled(job->Triggers.Count() > 0);
  btnDeleteSchedule->setEnabled(job->Triggers.Count() > 0);
}

// The row's index, which is also the trigger's index since FillTriggers adds rows in trigger
// order; -1 when no row is current.
int TdlgTask::FocusedTrigger() const {
  QTreeWidgetItem* item = vewTriggers->currentItem();
  return item ? vewTriggers->indexOfTopLevelItem(item) : -1;
}

void TdlgTask::FillActions() {
  // The selection is remembered by row number, not by item, and has to be read before the rows are
  // cleared.
  std::vector<int32_t> selected = SelectedActionRows();
  if (task_) actions_->Build(*task_);
  // Keeps clear() and setSelected() from running the selection handler on a half-built list; the
  // button states are therefore set by hand at the end.
  const QSignalBlocker quiet(vewActions);
  vewActions->clear();
  // Indexed by TTaskAction::Kind, 0 to 7, so the order must match the cases in EditAction: import
  // into new storage, new hits, reload, split, report, users, resolve IPs, CSV. A kind outside
  // that range gets a row without an icon.
  const std::array<QStyle::StandardPixmap, 8> images = {
      QStyle::SP_FileDialogNewFolder, QStyle::SP_ArrowDown,      QStyle::SP_BrowserReload,
      QStyle::SP_FileDialogListView,  QStyle::SP_FileDialogInfoView, QStyle::SP_DirHomeIcon,
      QStyle::SP_ComputerIcon,        QStyle::SP_FileIcon};
  for (int32_t row = 0; row < actions_->Count(); ++row) {
    const TTaskAction& action = *actions_->GetAction(row);
    auto* item = new QTreeWidgetItem(vewActions, {ToQString(TaskActionTitle(action)), QString()});
    if (action.Kind >= 0 && action.Kind < static_cast<int32_t>(images.size()))
      item->setIcon(0, style()->standardIcon(images[static_cast<std::size_t>(action.Kind)]));
    // The description is HTML, which a plain tree cell would show as raw text, so a label is laid
    // over an empty cell. The tree owns the label once setItemWidget has it.
    auto* description = new QLabel(ToQString(TaskActionDescription(action)));
    description->setTextFormat(Qt::RichText);
    description->setObjectName(QStringLiteral("lblActionDescription"));
    // Lets clicks through to the row beneath; otherwise the label would take them, and selecting
    // or double-clicking on the description would fail.
    description->setAttribute(Qt::WA_TransparentForMouseEvents);
    vewActions->setItemWidget(item, 1, description);
    // The cell's own text is empty, so assistive tools get the description through this role.
    item->setData(1, Qt::AccessibleTextRole, description->text());
  }
  for (int32_t row : selected) {
    // The new list may be shorter. With rows 1 and 3 of four selected and deleted, two rows
    // remain: row 1 is selected again, now showing another action, and 3 is skipped.
    if (row < vewActions->topLevelItemCount()) vewActions->topLevelItem(row)->setSelected(true);
  }
  const std::size_t count = SelectedActionRows().size();
  btnEditAction->setEnabled(count == 1);
  mnuActionEdit->setEnabled(count == 1);
  btnDeleteAction->setEnabled(count > 0);
}

// Walks the rows from the top, so the indexes come out ascending whatever order the user clicked
// in. They are valid for actions_ only while the list shows its latest Build.
std::vector<int32_t> TdlgTask::SelectedActionRows() const {
  std::vector<int32_t> rows;
  for (int i = 0; i < vewActions->topLevelItemCount(); ++i) {
    if (vewActions->topLevelItem(i)->isSelected()) rows.push_back(i);
  }
  return rows;
}

bool TdlgTask::Execute(QWidget* parent, TBatchTasks& tasks, TBatchTask& task, bool withCancel) {
  TLifePtr<TdlgTask> dialog = CreateInitialised<TdlgTask>(parent);
  // Editors, task and Cancel state are set before the dialog runs. An editor left unset makes its
  // action handler return without doing anything.
  dialog->Editors = ProgramTaskDialogEditors();
  dialog->SetTask(&tasks, &task);
  dialog->SetWithCancel(withCancel);
  return dialog->Execute();
}
