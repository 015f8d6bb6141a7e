// The task dialog: its rules without widgets (names, deleting rows from
// their own lists, a storage chosen again, descriptions without secrets),
// then the dialog offscreen over a job of a fake crontab with editors that
// answer as the test says: the general fields and their checks, schedules
// added, cancelled and deleted through the Schedule Wizard, every action
// kind added, edited and deleted through the menus, and the small dialogs
// of the editors; keyboard access, names and pictures.

#include "views/tasks/TaskDialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/schedulers/CrontabBindings.h"
#include "app/tasks/BatchTasks.h"
#include "app/tasks/TaskActions.h"
#include "app/tasks/TaskItems.h"
#include "controls/CheckBoxes.h"
#include "controls/LifeCycles.h"
#include "foundation/support/Clocks.h"
#include "foundation/support/Locales.h"
#include "foundation/support/TimeZones.h"
#include "foundation/widgets/ModalRunners.h"
#include "model/inputs/SQLServers.h"
#include "model/selection/Catalogues.h"
#include "model/storage/StorageInputs.h"
#include "model/selection/GroupAliases.h"
#include "model/storage/StorageNames.h"
#include "reports/tasks/EmailSettings.h"
#include "reports/tasks/InputTasks.h"
#include "reports/tasks/PublishTasks.h"
#include "reports/tasks/ReportTasks.h"
#include "tests/app/schedulers/FakeCrontabs.h"
#include "tests/foundation/support/UiTesting.h"
#include "tests/views/ViewTesting.h"
#include "tests/views/import/ImportViewTesting.h"
#include "views/reports/TemplateWizards.h"
#include "views/tasks/ChooseStorageDialogs.h"
#include "views/tasks/CsvAliasImportDialogs.h"
#include "views/tasks/ResolveIPsStoragesDialogs.h"
#include "views/tasks/ScheduleWizards.h"
#include "views/import/ChooseStorageFrames.h"
#include "views/import/NewStorageFrames.h"
#include "views/import/WizardInput.h"
#include "views/import/StorageFrames.h"
#include "views/tasks/TaskDialogEditors.h"
#include "views/tasks/TaskDialogRules.h"

namespace {

using namespace fake_crontab;

TRef<TBatchTask> TaskDialogNamedTask(const std::string& name, const std::string& unique) {
  auto task = MakeRef<TBatchTask>();
  task->Name = name;
  task->Unique = unique;
  task->Job = "Tallador Ambertin 4.3 [" + unique + "]";
  return task;
}

// One item of every kind, two names in "Check".
void TaskDialogFillEveryKind(TBatchTask& task) {
  auto import = MakeRef<TTaskImportIntoNewStorage>();
  import->StorageName().SetName("/data/Proxy.Storage");
  task.ImportIntoNewStorages().Add(import.release());
  task.Check().StorageNames().AddNew("/data/Mail.Storage", false);
  task.Check().StorageNames().AddNew("/data/Web.Storage", false);
  task.Reload().StorageNames().AddNew("/data/Firewall.Storage", false);
  auto split = MakeRef<TTaskSplitStorage>();
  split->StorageName().SetName("/data/Proxy.Storage");
  split->Summary = "Departments";
  task.SplitStorages().Add(split.release());
  auto report = MakeRef<TReportTask>();
  report->Publish().DocumentName = "Weekly <usage>";
  task.Reports().Add(report.release());
  auto users = MakeRef<TTaskImportUser>();
  users->Server = "dc1.example.test";
  users->Alias = "Full Names";
  task.ImportUsers().Add(users.release());
  auto resolve = MakeRef<TTaskResolveIP>();
  resolve->Alias = "Hosts";
  resolve->Storages().AddNew("/data/Proxy.Storage", false);
  task.ResolveIps().Add(resolve.release());
  auto csv = MakeRef<TImportCsvTask>();
  csv->CsvFile = "ftp://ann:s3cret@files.example.test/aliases.csv";
  csv->Alias = "Hosts";
  task.CsvImports().Add(csv.release());
}

int TaskDialogKindRow(const TTaskActions& actions, int kind, int nth = 0) {
  for (int32_t i = 0; i < actions.Count(); ++i)
    if (actions.GetAction(i)->Kind == kind && nth-- == 0) return i;
  return -1;
}

TEST(TaskDialogRules, NamesMayNotBeEmptyOrAnothersButKeepTheirOwnInAnyCase) {
  TBatchTasks tasks;
  tasks.Add(TaskDialogNamedTask("Nightly", "00A1B2C3D4E5F607").release());
  tasks.Add(TaskDialogNamedTask("Weekly", "00A1B2C3D4E5F608").release());
  const TBatchTask& nightly = *tasks.GetTask(0);
  const std::vector<std::pair<std::string, std::string_view>> rows = {
      {"", kTaskNameEmptyMessage}, {"weekly", kTaskNameTakenMessage}, {"WEEKLY", kTaskNameTakenMessage},
      {"NIGHTLY", ""},             {"Nightly", ""},                   {"Monthly", ""}};
  for (const auto& [name, problem] : rows) EXPECT_EQ(TaskNameProblem(tasks, nightly, name), problem) << name;
}

TEST(TaskDialogRules, DeletingRowsOfSeveralKindsTakesEachFromItsOwnList) {
  auto task = MakeRef<TBatchTask>();
  TaskDialogFillEveryKind(*task);
  TTaskActions actions;
  actions.Build(*task);
  ASSERT_EQ(actions.Count(), 9);
  // The second "Check" name, the split, the CSV import and the reload.
  const std::vector<int32_t> rows = {TaskDialogKindRow(actions, 1, 1), TaskDialogKindRow(actions, 2), TaskDialogKindRow(actions, 3),
                                     TaskDialogKindRow(actions, 7)};
  EXPECT_TRUE(DeleteTaskActions(*task, actions, rows));
  ASSERT_EQ(task->Check().StorageNames().Count(), 1);
  EXPECT_EQ(task->Check().StorageNames().GetName(0)->Name(), "/data/Mail.Storage");
  EXPECT_EQ(task->Reload().StorageNames().Count(), 0);
  EXPECT_EQ(task->SplitStorages().Count(), 0);
  EXPECT_EQ(task->CsvImports().Count(), 0);
  EXPECT_EQ(task->ImportIntoNewStorages().Count(), 1);
  EXPECT_EQ(task->Reports().Count(), 1);
  EXPECT_EQ(task->ImportUsers().Count(), 1);
  EXPECT_EQ(task->ResolveIps().Count(), 1);

  actions.Build(*task);
  std::vector<int32_t> all;
  for (int32_t i = 0; i < actions.Count(); ++i) all.push_back(i);
  EXPECT_TRUE(DeleteTaskActions(*task, actions, all));
  EXPECT_EQ(task->ActionCount(), 0);
  actions.Build(*task);
  EXPECT_FALSE(DeleteTaskActions(*task, actions, {}));
}

TEST(TaskDialogRules, AStorageChosenAgainReplacesTheOldName) {
  struct Row {
    const char* chosen;
    bool changed;
    std::vector<std::string> after;
  };
  const std::vector<Row> rows = {
      {"/data/Mail.Storage", false, {"/data/Mail.Storage", "/data/Web.Storage"}},
      {"/data/Dns.Storage", true, {"/data/Web.Storage", "/data/Dns.Storage"}},
      {"/data/Web.Storage", true, {"/data/Web.Storage"}},
      {"", false, {"/data/Mail.Storage", "/data/Web.Storage"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.chosen);
    TStorageNames names;
    names.AddNew("/data/Mail.Storage", false);
    names.AddNew("/data/Web.Storage", false);
    const TRef<TStorageName> current = TStorageName::CreateNamed("/data/Mail.Storage", false);
    EXPECT_EQ(ReplaceTaskStorage(names, *current, row.chosen), row.changed);
    std::vector<std::string> after;
    for (int32_t i = 0; i < names.Count(); ++i) after.push_back(names.GetName(i)->Name());
    EXPECT_EQ(after, row.after);
  }
}

TEST(TaskDialogRules, RowsShowTitlesAndEscapedDescriptionsWithoutCredentials) {
  auto task = MakeRef<TBatchTask>();
  TaskDialogFillEveryKind(*task);
  TTaskActions actions;
  actions.Build(*task);
  const TTaskAction& csv = *actions.GetAction(TaskDialogKindRow(actions, 7));
  EXPECT_EQ(TaskActionTitle(csv), "Import CSV");
  EXPECT_EQ(TaskActionDescription(csv).find("s3cret"), std::string::npos);
  EXPECT_NE(TaskActionDescription(csv).find("files.example.test/aliases.csv"), std::string::npos);
  const std::string report = TaskActionDescription(*actions.GetAction(TaskDialogKindRow(actions, 4)));
  EXPECT_NE(report.find("Weekly &lt;usage&gt;"), std::string::npos);
  EXPECT_EQ(TaskActionTitle(*actions.GetAction(TaskDialogKindRow(actions, 6))), "Resolve IPs");
}

// 2026-12-15 10:00:00 UTC.
constexpr int64_t kTaskDialogTestNow = 1797328800000;

// The editors' calls, and what they answer.
struct TTaskDialogEditorScript {
  std::vector<std::string> calls;
  bool finish = true;
  std::string chosen_storage = "/data/Dns.Storage";
  bool loaders = true;
  bool storages = true;
};

TTaskDialogEditors TaskDialogScriptedEditors(TTaskDialogEditorScript& script) {
  TTaskDialogEditors editors;
  editors.loaders_known = [&script] { return script.loaders; };
  editors.storages_open = [&script] { return script.storages; };
  editors.import_into_new = [&script](QWidget*, TTaskImportIntoNewStorage& item, bool database, bool adding) {
    script.calls.push_back(std::string(database ? "database" : "import") + (adding ? " add" : " edit"));
    if (script.finish) item.StorageName().SetName(database ? "/data/Sql.Storage" : "/data/New.Storage");
    return script.finish;
  };
  editors.sql_host = [&script](QWidget*, TSqlHost&) {
    script.calls.push_back("sql host");
    return script.finish;
  };
  editors.choose_storage = [&script](QWidget*, const std::string& current) {
    script.calls.push_back("choose " + current);
    return script.finish ? script.chosen_storage : current;
  };
  editors.split = [&script](QWidget*, const TBatchTask&, TTaskSplitStorage& item, bool adding) {
    script.calls.push_back(adding ? "split add" : "split edit");
    item.StorageName().SetName("/data/Proxy.Storage");
    item.Summary = "Users";
    return script.finish;
  };
  editors.last_report = [] { return nullptr; };
  editors.report = [&script](QWidget*, const TBatchTask&, TReportTask& item, bool adding) {
    script.calls.push_back(adding ? "report add" : "report edit");
    item.Publish().DocumentName = "Usage";
    return script.finish;
  };
  editors.users = [&script](QWidget*, TTaskImportUser& item, bool adding) {
    script.calls.push_back(adding ? "users add" : "users edit");
    item.Server = "dc1";
    item.Alias = "Full Names";
    return script.finish;
  };
  editors.resolve_ips = [&script](QWidget*, const TBatchTasks&, const TBatchTask& task, TTaskResolveIP& item) {
    // The item is in the task's list while it is edited.
    script.calls.push_back(task.ResolveIps().IndexOf(&item) >= 0 ? "resolve listed" : "resolve unlisted");
    item.Alias = "Hosts";
    item.Storages().AddNew("/data/Proxy.Storage", false);
    return script.finish;
  };
  editors.csv_import = [&script](QWidget*, TImportCsvTask& item) {
    script.calls.push_back("csv");
    item.CsvFile = "/data/aliases.csv";
    item.Alias = "Hosts";
    return script.finish;
  };
  return editors;
}

class TaskDialogTest : public TFakeCrontabFixture {
 protected:
  void SetUp() override {
    TFakeCrontabFixture::SetUp();
    binding_ = std::make_unique<TCrontabSchedulerBinding>(TCrontabCommand{}, StateFolder());
    tasks_.SetScheduler(binding_.get());
    tasks_.Add(TaskDialogNamedTask("Nightly", kExampleUnique).release());
    tasks_.Add(TaskDialogNamedTask("Weekly", "00A1B2C3D4E5F608").release());
    emails_.Transport = 0;
  }
  TBatchTask& Task() { return *tasks_.GetTask(0); }

  TLifePtr<TdlgTask> NewDialog() {
    TLifePtr<TdlgTask> dialog = CreateInitialised<TdlgTask>();
    dialog->Editors = TaskDialogScriptedEditors(script_);
    dialog->EmailSettings = &emails_;
    dialog->StoragesFolder = "/data";
    dialog->SetTask(&tasks_, &Task());
    return dialog;
  }
  // The dialog loaded and shown, as Execute shows it.
  TLifePtr<TdlgTask> ShownDialog() {
    TLifePtr<TdlgTask> dialog = NewDialog();
    dialog->LoadControls();
    dialog->UpdateControls();
    dialog->show();
    return dialog;
  }
  std::vector<std::string> ActionTitles(const TdlgTask& dialog) const {
    std::vector<std::string> titles;
    for (int i = 0; i < dialog.vewActions->topLevelItemCount(); ++i)
      titles.push_back(dialog.vewActions->topLevelItem(i)->text(0).toStdString());
    return titles;
  }
  void SelectRows(TdlgTask& dialog, std::initializer_list<int> rows) {
    dialog.vewActions->clearSelection();
    for (int row : rows) dialog.vewActions->topLevelItem(row)->setSelected(true);
  }
  void Shot(QWidget& window, const char* name) {
    EXPECT_FALSE(view_testing::SaveScreenshot(window, "tasks", name, QSize()).empty());
    EXPECT_EQ(view_testing::UnnamedControls(window), std::vector<std::string>{}) << name;
  }

  TLocaleScope locale_{TLocale()};
  TFixedClock clock_{kTaskDialogTestNow};
  TClockScope clock_scope_{clock_};
  TFixedTimeZone utc_{0, "UTC"};
  TTimeZoneScope zone_scope_{utc_};
  support_testing::TRecordingUiServices ui_;
  std::unique_ptr<TCrontabSchedulerBinding> binding_;
  TBatchTasks tasks_;
  TEmailSettings emails_;
  TTaskDialogEditorScript script_;
};

TEST_F(TaskDialogTest, GeneralFieldsLoadSaveAndCommitTheJob) {
  view_testing::UseScreenshotFont();
  Task().Notify().Tos().Add("ann@example.test");
  Task().Notify().SetEnabled(true);
  TLifePtr<TdlgTask> dialog = ShownDialog();
  EXPECT_EQ(dialog->edtName->text().toStdString(), "Nightly");
  EXPECT_EQ(dialog->edtKey->text().toStdString(), kExampleUnique);
  EXPECT_TRUE(dialog->edtKey->isReadOnly());
  EXPECT_EQ(dialog->edtNotify->text().toStdString(), "ann@example.test");
  EXPECT_TRUE(dialog->edtNotify->isEnabled());
  EXPECT_TRUE(dialog->chkEnabled->isEnabled());
  EXPECT_FALSE(dialog->lblMapiWarning->isVisible());
  dialog->chkNotify->setChecked(false);
  EXPECT_FALSE(dialog->edtNotify->isEnabled());
  emails_.Transport = 1;
  dialog->UpdateControls();
  EXPECT_TRUE(dialog->lblMapiWarning->isVisible());
  Shot(*dialog, "task-general");

  dialog->chkNotify->setChecked(true);
  const std::vector<std::string> order = view_testing::TabOrder(*dialog->edtName);
  // OK and Cancel are the base dialog's unnamed buttons.
  for (const char* name : {"edtKey", "chkNotify", "edtNotify", "chkEnabled", "QPushButton", "qt_tabwidget_tabbar"})
    EXPECT_NE(std::find(order.begin(), order.end(), name), order.end()) << name << testing::PrintToString(order);

  dialog->edtName->setText(QStringLiteral("NIGHTLY run"));
  dialog->edtNotify->setText(QStringLiteral("bob@example.test, cy@example.test"));
  dialog->chkNotify->setChecked(true);
  dialog->chkEnabled->setChecked(false);
  dialog->SaveControls();
  EXPECT_EQ(Task().Name, "NIGHTLY run");
  ASSERT_EQ(Task().Notify().Tos().Count(), 2);
  EXPECT_EQ(Task().Notify().Tos().GetString(1), "cy@example.test");
  EXPECT_FALSE(Task().Enabled());
  // The job reached the table, named by the task's Unique.
  EXPECT_NE(ReadFakeTableFile(Table()).find(kExampleUnique), std::string::npos);
}

TEST_F(TaskDialogTest, NameChecksKeepTheDialogOpenOnGeneral) {
  TLifePtr<TdlgTask> dialog = ShownDialog();
  dialog->pcTasks->setCurrentWidget(dialog->tsActions);
  for (const char* name : {"weekly", ""}) {
    dialog->edtName->setText(QString::fromLatin1(name));
    EXPECT_FALSE(dialog->FormCloseQuery()) << name;
    EXPECT_EQ(dialog->pcTasks->currentWidget(), dialog->tsGeneral);
  }
  ASSERT_EQ(ui_.boxes.size(), 2u);
  EXPECT_EQ(ui_.boxes[0].message, std::string(kTaskNameTakenMessage));
  EXPECT_EQ(ui_.boxes[1].message, std::string(kTaskNameEmptyMessage));
  dialog->edtName->setText(QStringLiteral("nightly"));
  EXPECT_TRUE(dialog->FormCloseQuery());
}

TEST_F(TaskDialogTest, WithoutCrontabTheTaskCannotBeAllowedToRun) {
  SaveVariable("PATH", StateFolder());
  binding_ = std::make_unique<TCrontabSchedulerBinding>(TCrontabCommand{}, StateFolder());
  ASSERT_FALSE(binding_->Connected());
  tasks_.SetScheduler(binding_.get());
  TLifePtr<TdlgTask> dialog = ShownDialog();
  EXPECT_FALSE(dialog->chkEnabled->isEnabled());
  EXPECT_FALSE(dialog->btnAddSchedule->isEnabled());
}

TEST_F(TaskDialogTest, SchedulesComeAndGoThroughTheWizard) {
  view_testing::UseScreenshotFont();
  TLifePtr<TdlgTask> dialog = ShownDialog();
  dialog->pcTasks->setCurrentWidget(dialog->tsSchedules);
  ASSERT_NE(dialog->ScheduledJob(), nullptr);
  // A schedule added and its wizard cancelled: nothing is left.
  PushModalScript([](QDialog& host) {
    auto* wizard = host.findChild<TwizSchedule*>();
    ASSERT_NE(wizard, nullptr);
    wizard->Cancel();
  });
  dialog->btnAddSchedule->click();
  EXPECT_EQ(dialog->ScheduledJob()->Triggers.Count(), 0);
  EXPECT_EQ(dialog->vewTriggers->topLevelItemCount(), 0);

  // Finished twice: at start-up, and daily.
  for (QRadioButton* TwizSchedule::*period : {&TwizSchedule::rbStartup, &TwizSchedule::rbDaily}) {
    PushModalScript([period](QDialog& host) {
      auto* wizard = host.findChild<TwizSchedule*>();
      ASSERT_NE(wizard, nullptr);
      wizard->Next();
      (wizard->*period)->click();
      wizard->Next();
      if (wizard->Current() == wizard->pgDays) {
        wizard->dtpDailyDate->setDate(QDate(2026, 12, 16));
        wizard->Next();
      }
      wizard->btnFinish->click();
    });
    dialog->btnAddSchedule->click();
  }
  ASSERT_EQ(dialog->vewTriggers->topLevelItemCount(), 2);
  EXPECT_NE(dialog->vewTriggers->topLevelItem(0)->text(0).toStdString().find("startup"), std::string::npos)
      << dialog->vewTriggers->topLevelItem(0)->text(0).toStdString();
  Shot(*dialog, "task-schedules");

  // Edit the focused one (the second) and cancel: it stays as it was.
  const std::string daily = dialog->vewTriggers->topLevelItem(1)->text(0).toStdString();
  dialog->vewTriggers->setCurrentItem(dialog->vewTriggers->topLevelItem(1));
  PushModalScript([](QDialog& host) {
    auto* wizard = host.findChild<TwizSchedule*>();
    wizard->Next();
    wizard->rbWeekly->click();
    wizard->Cancel();
  });
  dialog->btnEditSchedule->click();
  EXPECT_EQ(dialog->vewTriggers->topLevelItem(1)->text(0).toStdString(), daily);
  EXPECT_EQ(PendingModalScripts(), 0);

  dialog->vewTriggers->setCurrentItem(dialog->vewTriggers->topLevelItem(0));
  dialog->btnDeleteSchedule->click();
  ASSERT_EQ(dialog->vewTriggers->topLevelItemCount(), 1);
  EXPECT_EQ(dialog->vewTriggers->topLevelItem(0)->text(0).toStdString(), daily);
  // OK writes the job with its one schedule.
  dialog->SaveControls();
  TAdvScheduledTask stored;
  stored.Name = Task().Job;
  ASSERT_TRUE(binding_->Scheduler().Open(stored));
  stored.LoadTriggers();
  EXPECT_EQ(stored.Triggers.Count(), 1);
}

TEST_F(TaskDialogTest, EveryActionKindIsAddedFromTheMenuInItsOrder) {
  view_testing::UseScreenshotFont();
  TLifePtr<TdlgTask> dialog = ShownDialog();
  dialog->pcTasks->setCurrentWidget(dialog->tsActions);
  const QList<QAction*> entries = dialog->pmAddAction->actions();
  std::vector<std::string> captions;
  for (QAction* entry : entries) captions.push_back(entry->text().toStdString());
  EXPECT_EQ(captions, (std::vector<std::string>{
                          "Import log files into new storage", "Import from database into new storage",
                          "Import new hits to existing storage", "Reload all hits in a storage",
                          "Import Windows users", "Resolve IPs", "Split storage", "Run a report",
                          "Import &CSV to Aliases"}));
  EXPECT_EQ(dialog->btnAddAction->menu(), dialog->pmAddAction);
  for (QAction* entry : entries) entry->trigger();
  EXPECT_EQ(script_.calls, (std::vector<std::string>{"import add", "database add", "choose ", "choose ",
                                                      "users add", "resolve listed", "split add",
                                                      "report add", "csv"}));
  EXPECT_EQ(ActionTitles(*dialog),
            (std::vector<std::string>{"Import into new storage", "Import into new storage", "Import new hits",
                                      "Reload all hits", "Import Windows users", "Resolve IPs", "Import CSV",
                                      "Split storage", "Generate report"}));
  EXPECT_EQ(Task().ActionCount(), 9);
  Shot(*dialog, "task-actions");

  // Cancelled editors add nothing, and the resolve item leaves again.
  script_.finish = false;
  script_.calls.clear();
  for (QAction* entry : entries) entry->trigger();
  EXPECT_EQ(script_.calls.size(), 9u);
  EXPECT_EQ(Task().ActionCount(), 9);

  // No loader: the message, no wizard.
  script_.loaders = false;
  script_.calls.clear();
  entries[0]->trigger();
  EXPECT_TRUE(script_.calls.empty());
  ASSERT_FALSE(ui_.boxes.empty());
  EXPECT_EQ(ui_.boxes.back().message, std::string(kTaskNoLoadersMessage));
}

TEST_F(TaskDialogTest, EditingRowsOpensTheirEditorsAndDeletingSurvivesCancel) {
  TaskDialogFillEveryKind(Task());
  auto database = MakeRef<TTaskImportDatabaseIntoNewStorage>();
  database->StorageName().SetName("/data/Sql.Storage");
  Task().ImportIntoNewStorages().Add(database.release());
  TLifePtr<TdlgTask> dialog = ShownDialog();
  dialog->pcTasks->setCurrentWidget(dialog->tsActions);
  ASSERT_EQ(dialog->vewActions->topLevelItemCount(), 10);
  EXPECT_EQ(view_testing::UnnamedControls(*dialog), std::vector<std::string>{});

  // Edit waits for exactly one row.
  SelectRows(*dialog, {0, 1});
  EXPECT_FALSE(dialog->btnEditAction->isEnabled());
  EXPECT_FALSE(dialog->mnuActionEdit->isEnabled());
  EXPECT_TRUE(dialog->btnDeleteAction->isEnabled());
  SelectRows(*dialog, {0});
  EXPECT_TRUE(dialog->btnEditAction->isEnabled());

  // Each row's editor, by the button, the popup and a double click.
  script_.calls.clear();
  for (int row = 0; row < dialog->vewActions->topLevelItemCount(); ++row) {
    SelectRows(*dialog, {row});
    if (row % 3 == 0) {
      dialog->btnEditAction->click();
    } else if (row % 3 == 1) {
      dialog->mnuActionEdit->trigger();
    } else {
      emit dialog->vewActions->itemDoubleClicked(dialog->vewActions->topLevelItem(row), 0);
    }
  }
  // The database import has no input yet: no server to edit. The first
  // "Import new hits" row took the chosen storage and moved to the end, so
  // the second row then named it: chosen again, it changed nothing.
  EXPECT_EQ(script_.calls,
            (std::vector<std::string>{"import edit", "choose /data/Mail.Storage", "choose /data/Dns.Storage",
                                      "choose /data/Firewall.Storage", "users edit", "resolve listed", "csv",
                                      "split edit", "report edit"}));
  ASSERT_EQ(Task().Check().StorageNames().Count(), 2);
  EXPECT_EQ(Task().Check().StorageNames().GetName(0)->Name(), "/data/Web.Storage");
  EXPECT_EQ(Task().Check().StorageNames().GetName(1)->Name(), "/data/Dns.Storage");
  ASSERT_EQ(Task().Reload().StorageNames().Count(), 1);
  EXPECT_EQ(Task().Reload().StorageNames().GetName(0)->Name(), "/data/Dns.Storage");

  // A real double click on a row's image edits that row.
  script_.calls.clear();
  dialog->vewActions->clearSelection();
  const QList<QTreeWidgetItem*> found =
      dialog->vewActions->findItems(QStringLiteral("Import Windows users"), Qt::MatchExactly, 0);
  ASSERT_EQ(found.size(), 1);
  QTreeWidgetItem* users_row = found[0];
  const QPoint image = dialog->vewActions->visualItemRect(users_row).topLeft() + QPoint(10, 8);
  QTest::mouseClick(dialog->vewActions->viewport(), Qt::LeftButton, {}, image);
  QTest::mouseDClick(dialog->vewActions->viewport(), Qt::LeftButton, {}, image);
  EXPECT_EQ(script_.calls, std::vector<std::string>{"users edit"});

  // The page's controls by keyboard.
  const std::vector<std::string> order = view_testing::TabOrder(*dialog->btnAddAction);
  for (const char* name : {"btnEditAction", "btnDeleteAction", "vewActions"})
    EXPECT_NE(std::find(order.begin(), order.end(), name), order.end()) << name << testing::PrintToString(order);

  // Deleting several rows of different kinds, then Cancel: they stay gone.
  const int rows_before = dialog->vewActions->topLevelItemCount();
  SelectRows(*dialog, {0, 2, rows_before - 1});
  dialog->mnuActionDelete->trigger();
  EXPECT_EQ(dialog->vewActions->topLevelItemCount(), rows_before - 3);
  dialog->btnCancel->click();
  EXPECT_EQ(Task().ActionCount(), rows_before - 3);
}

TEST_F(TaskDialogTest, WithoutCancelOkStandsAlone) {
  TLifePtr<TdlgTask> dialog = ShownDialog();
  dialog->SetWithCancel(false);
  EXPECT_FALSE(dialog->btnCancel->isVisible());
  EXPECT_TRUE(dialog->btnOk->isVisible());
}

TEST_F(TaskDialogTest, ResolveIPsStoragesWaitsForATickedStorage) {
  view_testing::UseScreenshotFont();
  auto catalogue = MakeRef<TCatalogue>();
  static_cast<TGroupAliases*>(catalogue->ForceGroupPlain("Hosts"))->Drilldowns().Add("Users");
  static_cast<TGroupAliases*>(catalogue->ForceGroupPlain("Sitenames"))->Drilldowns().Add("Sites");
  TaskDialogFillEveryKind(Task());
  TTaskResolveIP& item = *Task().ResolveIps().GetItem(0);
  item.Storages().Clear();
  TLifePtr<TdlgResolveIPsStorages> dialog = CreateInitialised<TdlgResolveIPsStorages>();
  dialog->SetCatalogue(catalogue.get());
  dialog->Tasks = &tasks_;
  dialog->BatchTask = &Task();
  dialog->Item = &item;
  dialog->StoragesFolder = "/data";
  std::vector<bool> ok_states;
  PushModalScript([&](QDialog&) {
    ok_states.push_back(dialog->btnOk->isEnabled());
    dialog->fmeStorages->btnAll->trigger();

    ok_states.push_back(dialog->btnOk->isEnabled());
    dialog->fmeStorages->btnClear->trigger();
    ok_states.push_back(dialog->btnOk->isEnabled());
    dialog->fmeStorages->btnInvert->trigger();
    ok_states.push_back(dialog->btnOk->isEnabled());
    Shot(*dialog, "resolve-ips-storages");
    dialog->cboAliases->setCurrentText(QStringLiteral("Sitenames"));
    dialog->btnOk->click();
  });
  EXPECT_TRUE(dialog->Execute());
  EXPECT_EQ(ok_states, (std::vector<bool>{false, true, false, true}));
  EXPECT_EQ(item.Alias, "Sitenames");
  EXPECT_GT(item.Storages().Count(), 0);
}

TEST_F(TaskDialogTest, CsvAliasImportChoosesAliasAndFile) {
  view_testing::UseScreenshotFont();
  auto catalogue = MakeRef<TCatalogue>();
  catalogue->ForceGroupPlain("Departments");
  catalogue->ForceGroupPlain("Hosts");
  auto item = MakeRef<TImportCsvTask>();
  item->Alias = "Hosts";
  item->CsvFile = "/data/old.csv";
  TLifePtr<TdlgCsvAliasImport> dialog(new TdlgCsvAliasImport());
  dialog->Catalogue = catalogue.get();
  dialog->RunInitialise();
  dialog->Item = item.get();
  const std::string chosen = (root_ / "new.csv").string();
  WriteFakeTableFile(root_ / "new.csv", "a,b\n");
  PushModalScript([&](QDialog&) {
    EXPECT_EQ(dialog->cbAlias->currentText().toStdString(), "Hosts");
    EXPECT_EQ(dialog->edtCsv->text().toStdString(), "/data/old.csv");
    Shot(*dialog, "csv-alias-import");
    PushModalScript([&](QDialog& open) {
      auto& files = static_cast<QFileDialog&>(open);
      files.selectFile(QString::fromStdString(chosen));
      open.accept();
    });
    dialog->btnBrowseCsv->click();
    dialog->cbAlias->setCurrentText(QStringLiteral("Departments"));
    dialog->btnOk->click();
  });
  EXPECT_TRUE(dialog->Execute());
  EXPECT_EQ(item->Alias, "Departments");
  EXPECT_EQ(item->CsvFile, chosen);
}

}  // namespace

namespace {

TEST_F(TaskDialogTest, ADatabaseImportEditsItsServerAndThePopupsOfferTheirEntries) {
  auto database = MakeRef<TTaskImportDatabaseIntoNewStorage>();
  database->StorageName().SetName("/data/Sql.Storage");
  database->EnsureInputs().Add(new TSqlHost());
  Task().ImportIntoNewStorages().Add(database.release());
  TLifePtr<TdlgTask> dialog = ShownDialog();
  SelectRows(*dialog, {0});
  dialog->btnEditAction->click();
  EXPECT_EQ(script_.calls, std::vector<std::string>{"sql host"});

  std::vector<std::string> entries;
  for (QMenu* menu : {dialog->pmTriggers, dialog->pmActions})
    for (QAction* action : menu->actions()) entries.push_back(action->text().toStdString());
  EXPECT_EQ(entries, (std::vector<std::string>{"Add", "Edit", "Delete", "Edit", "Delete"}));
}

// The tasks dock's entry, as it opens a new task: OK answers true and
// keeps the fields.
TEST_F(TaskDialogTest, TheDocksEntryAnswersOk) {
  PushModalScript([](QDialog& shown) {
    auto& dialog = static_cast<TdlgTask&>(shown);
    EXPECT_TRUE(dialog.btnCancel->isVisible());
    dialog.edtName->setText(QStringLiteral("Hourly"));
    dialog.btnOk->click();
  });
  EXPECT_TRUE(TdlgTask::Execute(nullptr, tasks_, Task(), true));
  EXPECT_EQ(Task().Name, "Hourly");
  PushModalScript([](QDialog& shown) { static_cast<TdlgTask&>(shown).btnCancel->click(); });
  EXPECT_FALSE(TdlgTask::Execute(nullptr, tasks_, Task(), true));
}

}  // namespace

namespace {

TEST_F(TaskDialogTest, ChooseStorageGivesTheChosenPathOrTheCurrentOne) {
  view_testing::UseScreenshotFont();
  PushModalScript([this](QDialog& shown) {
    auto& dialog = static_cast<TdlgChooseStorage&>(shown);
    EXPECT_FALSE(dialog.btnOk->isEnabled());
    dialog.fmeChooseStorage->edtLocation->setText(QStringLiteral("/data/Mail.Storage"));
    EXPECT_TRUE(dialog.btnOk->isEnabled());
    Shot(dialog, "choose-storage");
    dialog.btnOk->click();
  });
  EXPECT_EQ(TdlgChooseStorage::Choose(nullptr, nullptr, nullptr, {}), "/data/Mail.Storage");
  PushModalScript([](QDialog& shown) { static_cast<TdlgChooseStorage&>(shown).btnCancel->click(); });
  EXPECT_EQ(TdlgChooseStorage::Choose(nullptr, nullptr, nullptr, "/data/Web.Storage"), "/data/Web.Storage");
}

}  // namespace

namespace {

// The import wizard in its new-storage form: a name for the storage the run
// makes, no choice of an open one, nothing imported or analysed now; an
// item being changed shows its name. Cancel leaves the item alone.
TEST_F(TaskDialogTest, TheImportWizardOpensInItsNewStorageForm) {
  view_testing::UseScreenshotFont();
  auto item = MakeRef<TTaskImportIntoNewStorage>();
  item->StorageName().SetName("/data/Proxy.Storage");
  item->StorageName().SetPrefixDate(true);
  item->Loader = "Example Proxy";
  bool checked = false;
  PushModalScript([&](QDialog& host) {
    auto* wizard = host.findChild<TwizInput*>();
    ASSERT_NE(wizard, nullptr);
    wizard->Next();
    ASSERT_EQ(wizard->Current(), wizard->pgStorage);
    EXPECT_TRUE(wizard->fmeNewStorage->isVisible());
    EXPECT_FALSE(wizard->fmeChooseStorage->isVisible());
    EXPECT_FALSE(wizard->pnlChooseStorageName->isVisible());
    EXPECT_TRUE(wizard->chkAnalysis->isHidden());
    EXPECT_TRUE(wizard->chkImport->isHidden());
    EXPECT_EQ(wizard->fmeNewStorage->edtStorageName->text().toStdString(), "/data/Proxy.Storage");
    EXPECT_TRUE(wizard->fmeNewStorage->chkPrefixDate->isChecked());
    EXPECT_FALSE(view_testing::SaveScreenshot(*wizard, "tasks", "import-new-storage", TVorWizard::HostSize()).empty());
    checked = true;
    wizard->Cancel();
  });
  import_view_testing::TTestStorages storages;
  EXPECT_FALSE(EditTaskImportIntoNew(nullptr, *item, false, false, &storages.Module()));
  EXPECT_TRUE(checked);
  EXPECT_EQ(item->StorageName().Name(), "/data/Proxy.Storage");
  EXPECT_EQ(item->Loader, "Example Proxy");
}

}  // namespace

namespace {

// The report wizard in its batch form edits a copy: the viewer option is
// off and locked, every storage may be named, and Cancel leaves the item.
TEST_F(TaskDialogTest, TheReportWizardEditsACopyInItsBatchForm) {
  auto item = MakeRef<TReportTask>();
  item->Publish().DocumentName = "Usage";
  item->Publish().Display().SetEnabled(true);
  bool checked = false;
  PushModalScript([&](QDialog& host) {
    auto* wizard = host.findChild<TwizTemplate*>();
    ASSERT_NE(wizard, nullptr);
    EXPECT_NE(wizard->ReportTask(), item.get());
    EXPECT_FALSE(wizard->chkDisplay->isEnabled());
    EXPECT_FALSE(wizard->chkDisplay->isChecked());
    EXPECT_EQ(wizard->BatchTask, &Task());
    checked = true;
    wizard->Cancel();
  });
  EXPECT_FALSE(EditTaskReport(nullptr, Task(), *item, false));
  EXPECT_TRUE(checked);
  EXPECT_TRUE(item->Publish().Display().Enabled());
}

}  // namespace

namespace {

// A new task is not in the list yet while the dock's dialog edits it: its
// schedules are still the crontab's to edit, and OK writes them.
TEST_F(TaskDialogTest, ANewTaskGetsItsSchedulesBeforeItJoinsTheList) {
  TRef<TBatchTask> task = tasks_.NewTask();
  PushModalScript([](QDialog& shown) {
    auto& dialog = static_cast<TdlgTask&>(shown);
    EXPECT_TRUE(dialog.chkEnabled->isEnabled());
    ASSERT_TRUE(dialog.btnAddSchedule->isEnabled());
    PushModalScript([](QDialog& host) {
      auto* wizard = host.findChild<TwizSchedule*>();
      wizard->Next();
      wizard->rbLogon->click();
      wizard->Next();
      wizard->btnFinish->click();
    });
    dialog.btnAddSchedule->click();
    EXPECT_EQ(dialog.vewTriggers->topLevelItemCount(), 1);
    dialog.edtName->setText(QStringLiteral("Fresh"));
    dialog.btnOk->click();
  });
  EXPECT_TRUE(TdlgTask::Execute(nullptr, tasks_, *task, true));
  TAdvScheduledTask stored;
  stored.Name = task->Job;
  ASSERT_TRUE(binding_->Scheduler().Open(stored));
  stored.LoadTriggers();
  EXPECT_EQ(stored.Triggers.Count(), 1);
}

}  // namespace
