#include "views/tasks/TasksDocks.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "app/Guides.h"
#include "app/Settings.h"
#include "app/schedulers/CrontabBindings.h"
#include "app/tasks/BatchTasks.h"
#include "app/tasks/ResultModules.h"
#include "app/tasks/TaskModules.h"
#include "app/tasks/TaskResults.h"
#include "app/tasks/TasksModules.h"
#include "controls/ComboBoxes.h"
#include "controls/LifeCycles.h"
#include "controls/QelColumns.h"
#include "controls/QelItems.h"
#include "controls/QelView.h"
#include "controls/TaskPads.h"
#include "foundation/support/AdvDates.h"
#include "foundation/support/AdvFormats.h"
#include "model/selection/Synopses.h"
#include "model/summaries/Locations.h"
#include "tests/app/SettingsFixture.h"
#include "tests/app/schedulers/FakeCrontabs.h"
#include "tests/foundation/support/UiTesting.h"
#include "tests/views/ViewTesting.h"
#include "views/docks/DockNavigators.h"
#include "views/docks/GuideFrames.h"
#include "views/docks/ProgressFrames.h"
#include "views/tasks/ResultFrames.h"
#include "views/tasks/TaskListFrames.h"

namespace {

namespace fs = std::filesystem;
using fake_crontab::TFakeCrontabFixture;
using support_testing::TRecordingUiServices;

constexpr char kJobPattern[] = "Tallador Ambertin 4.3 [%s]";
constexpr uint8_t kRunningLine = 14;
constexpr uint8_t kSucceededLine = 16;

// A task module that runs no engine: each task writes a heading and three
// lines into the current result, calling the idle callback (the dock's
// progress tick) after each line, and keeps the result as the real one
// does.
class TScriptedTaskModule final : public TTaskModule {
 public:
  TResultModule* results = nullptr;
  TBatchTasks* tasks = nullptr;
  std::vector<std::string> ran;
  // After each line, with the line's number.
  std::function<void(int)> after_line;
  // After the result was cleared, before the first line.
  std::function<void()> after_clear;

  bool RunTask(TBatchTask* task) override {
    ran.push_back(task->Unique);
    TTaskResult& result = results->Current();
    results->Clear();
    if (after_clear) after_clear();
    result.Name = task->Name;
    result.Unique = task->Unique;
    result.Start = DateNow();
    TSynopsis* heading = result.Synopsis().AddNode("<b>Import into storages</b>", 1);
    for (int line = 0; line < 3; ++line) {
      heading->AddLine(line == 0 ? "ftp://ann:secret@logs.example.org/" : "access.log",
                       line == 2 ? kRunningLine : kSucceededLine);
      if (OnIdle()) OnIdle()();
      if (after_line) after_line(line);
    }
    result.Finish = result.Start + 1.0 / 1440;
    results->Last().Assign(&result);
    results->SaveResult(*task);
    return true;
  }

 protected:
  ~TScriptedTaskModule() override = default;
};

class TTasksDockOwner final : public TDockOwner {
 public:
  TDockNavigator* ActiveNavigator() override { return active; }
  TDockNavigator* SwitchToDockName(std::string_view name) override {
    switched.emplace_back(name);
    return active;
  }
  void SelectDockInHome(std::string_view) override {}
  void SetChromeEnabled(bool) override {}
  void RefreshDockNamed(std::string_view) override {}

  TDockNavigator* active = nullptr;
  std::vector<std::string> switched;
};

class TasksDockTest : public TFakeCrontabFixture {
 protected:
  void SetUp() override {
    TFakeCrontabFixture::SetUp();
    RegisterSettingsTestClasses();
    view_testing::UseScreenshotFont();
    fs::create_directories(root_ / "results");
    tasks_ = MakeRef<TTasksModule>(
        std::make_unique<TCrontabSchedulerBinding>(TCrontabCommand{}, StateFolder()));
    tasks_->Tasks().JobNamePattern = kJobPattern;
    results_ = MakeRef<TResultModule>();
    results_->SetFolder((root_ / "results").string() + "/");
    runner_ = TRef<TScriptedTaskModule>(new TScriptedTaskModule());
    runner_->results = results_.get();
    runner_->tasks = &tasks_->Tasks();
    runner_->SetTasks(&tasks_->Tasks());
    runner_->SetResultModule(results_.get());
    AddTask("Nightly <logs> & mail", fake_crontab::kExampleUnique);
    AddTask("Weekly", "00A1B2C3D4E5F608");
    SaveExampleJob(Scheduler());  // Nightly's job, daily at 09:30

    dock_ = CreateInitialised<TdckTasks>();
    dock_->SetTasksModule(tasks_.get());
    dock_->SetTaskModule(runner_.get());
    dock_->SetResultModule(results_.get());
    dock_->SetTaskEditor([this](QWidget*, TBatchTasks&, TBatchTask& task, bool with_cancel) {
      edits_.push_back({task.Unique, with_cancel});
      if (!editor_answer_) return false;
      task.Name = edited_name_;
      return true;
    });
    TDockContext context;
    context.settings = settings_.get();
    context.history = history_.get();
    context.guides = guides_.get();
    context.owner = &owner_;
    context.colour_pale = 0xF5F3F3;
    context.colour_taskpad_back = 0xC56A31;
    context.colour_taskpad_header = 0x7F3F00;
    dock_->SetContext(context);
    owner_.active = &dock_->Navigator();
    // Every progress tick is a second after the last: each one refreshes.
    dock_->fmeProgress->SetClock([this] { return 46000.0 + ticks_ / 86400000.0; },
                                 [this] { return ticks_ += 1000; });
    dock_->LoadControls();
    dock_->resize(1024, 700);
    dock_->show();
    dock_->Activate();
    dock_->Navigator().GoToRoot();
    dock_->UpdateControls();
  }
  void TearDown() override {
    dock_.reset();
    TFakeCrontabFixture::TearDown();
  }

  void AddTask(const char* name, const std::string& unique) {
    auto task = MakeRef<TBatchTask>();
    task->Name = name;
    task->Unique = unique;
    task->Job = Format(kJobPattern, {unique});
    tasks_->Tasks().Add(task.release());
  }
  TAdvScheduler& Scheduler() {
    return dynamic_cast<TCrontabSchedulerBinding&>(*tasks_->Scheduler()).Scheduler();
  }
  TBatchTask& Task(int32_t index) { return *tasks_->Tasks().GetTask(index); }
  const TQelAction& PadAction(int32_t group, int32_t action) {
    return *dock_->padTasks->Groups().GetItem(group)->Actions.GetItem(action);
  }
  std::string Cell(TQelView& view, int32_t row, int32_t column) {
    return view.GetItem(row).Captions()->GetString(column);
  }
  std::vector<std::string> ShownLines() {
    std::vector<std::string> lines;
    for (const TSynopsis* line : dock_->fmeResult->VisibleLines()) lines.push_back(line->Name());
    return lines;
  }

  TRecordingUiServices ui_;
  TRef<TTasksModule> tasks_;
  TRef<TResultModule> results_;
  TRef<TScriptedTaskModule> runner_;
  TRef<TSettings> settings_{new TSettings()};
  TRef<THistory> history_{new THistory()};
  TRef<TGuides> guides_{new TGuides()};
  TTasksDockOwner owner_;
  int64_t ticks_ = 0;
  struct TEdit {
    std::string unique;
    bool with_cancel;
  };
  std::vector<TEdit> edits_;
  bool editor_answer_ = true;
  std::string edited_name_ = "Edited";
  TLifePtr<TdckTasks> dock_;
};

enum : int32_t { kTasksPadManagement, kTasksPadTasks, kTasksPadAdvanced };

TEST_F(TasksDockTest, TheListShowsEachTasksSchedulerStateWithEscapedNames) {
  TQelView& list = *dock_->fmeTasks->vewTasks;
  ASSERT_TRUE(list.isVisible());
  ASSERT_EQ(list.ItemCount(), 2);
  EXPECT_EQ(Cell(list, 0, 0), "<b><a>Nightly &lt;logs&gt; &amp; mail</a></b>");
  EXPECT_TRUE(Task(0).Scheduled());
  EXPECT_NE(Cell(list, 0, 2), "") << "the daily trigger's text";
  EXPECT_EQ(Cell(list, 1, 1), "No valid triggers") << "a job not in the table yet";
  EXPECT_EQ(Cell(list, 1, 2), "");
  EXPECT_EQ(dock_->GetLocationText(), "Tasks");
  EXPECT_EQ(dock_->GetLocationIndex(), 1);
  EXPECT_EQ(dock_->cboLocations->Items()->Count(), 6);  // Home, Tasks, 2 tasks, Last Results, Guide

  list.SetItemIndex(0);
  dock_->RefreshTaskpad();
  EXPECT_EQ(PadAction(kTasksPadAdvanced, 3).Name, "Run task Nightly <logs> && mail");
  EXPECT_TRUE(PadAction(kTasksPadAdvanced, 5).Visible) << "Run all tasks with two";
  EXPECT_FALSE(PadAction(kTasksPadAdvanced, 6).Visible) << "no scheduler folder to show";
  EXPECT_FALSE(dock_->btnDown->isEnabled()) << "the task never ran";
  EXPECT_TRUE(dock_->mnuRun->isEnabled());
  EXPECT_EQ(view_testing::UnnamedControls(*dock_), std::vector<std::string>{});
  const std::vector<std::string> order = view_testing::TabOrder(list);
  EXPECT_NE(std::find(order.begin(), order.end(), "vewTasks"), order.end());
  EXPECT_NE(std::find(order.begin(), order.end(), "padTasks"), order.end());
  EXPECT_FALSE(view_testing::SaveScreenshot(*dock_, "tasks", "task-list").empty());

  // Type-to-find from the focused row on, whatever the case.
  int32_t row = 0;
  EXPECT_TRUE(list.OnFind(&list, "we", row));
  EXPECT_EQ(row, 1);
  EXPECT_FALSE(list.OnFind(&list, "zz", row));
  // The popup's Drilldown, Add, Edit, Duplicate, Delete and Run, in order.
  std::vector<std::string> popup;
  for (QAction* item : dock_->pmDocument->actions())
    popup.push_back(item->isSeparator() ? "-" : item->text().toStdString());
  EXPECT_EQ(popup, (std::vector<std::string>{"Drilldown", "-", "Add", "Edit", "Duplicate",
                                             "Delete", "-", "Run"}));
}

TEST_F(TasksDockTest, EditsGoThroughTheEditorAndANewTaskIsKeptOnlyOnOk) {
  TQelView& list = *dock_->fmeTasks->vewTasks;
  list.SetItemIndex(1);
  list.OnDblClick(&list);  // Edit, without Cancel
  ASSERT_EQ(edits_.size(), 1u);
  EXPECT_EQ(edits_[0].unique, "00A1B2C3D4E5F608");
  EXPECT_FALSE(edits_[0].with_cancel);
  EXPECT_EQ(Cell(list, 1, 0), "<b><a>Edited</a></b>") << "refreshed after the edit";

  editor_answer_ = false;
  dock_->mnuAddClick();
  ASSERT_EQ(edits_.size(), 2u);
  EXPECT_TRUE(edits_[1].with_cancel);
  EXPECT_EQ(tasks_->Tasks().Count(), 2) << "cancelled: not added";
  editor_answer_ = true;
  edited_name_ = "Added";
  dock_->fmeGuidelblGuideTextHyperLink("addTask");
  EXPECT_EQ(tasks_->Tasks().Count(), 3);
  EXPECT_EQ(list.ItemCount(), 3);
  EXPECT_EQ(Task(2).Name, "Added");
  EXPECT_EQ(Task(2).Job, Format(kJobPattern, {Task(2).Unique}));

  // The keys of the list: F2 edits, Insert adds.
  const auto press = [&list](Qt::Key key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&list, &event);
  };
  list.SetItemIndex(0);
  press(Qt::Key_F2);
  ASSERT_EQ(edits_.size(), 4u);
  EXPECT_EQ(edits_[3].unique, fake_crontab::kExampleUnique);
  editor_answer_ = false;
  press(Qt::Key_Insert);
  ASSERT_EQ(edits_.size(), 5u);
  EXPECT_TRUE(edits_[4].with_cancel);

  // Without an editor Edit does nothing.
  dock_->SetTaskEditor(nullptr);
  list.SetItemIndex(0);
  EXPECT_FALSE(dock_->DoEdit());
  EXPECT_EQ(edits_.size(), 5u);
}

TEST_F(TasksDockTest, ADuplicateHasANewIdAndAJobOfItsOwnOnTheSameSchedule) {
  TQelView& list = *dock_->fmeTasks->vewTasks;
  list.SetItemIndex(0);
  Task(0).ImportUsers();  // the copy takes every list
  ASSERT_TRUE(dock_->DuplicateTask());
  ASSERT_EQ(tasks_->Tasks().Count(), 3);
  const TBatchTask& copy = *tasks_->Tasks().GetTask(2);
  EXPECT_EQ(copy.Name, Task(0).Name);
  EXPECT_NE(copy.Unique, Task(0).Unique);
  EXPECT_TRUE(IsTaskUnique(copy.Unique));
  EXPECT_EQ(copy.Job, Format(kJobPattern, {copy.Unique}));
  EXPECT_TRUE(copy.Scheduled());
  EXPECT_EQ(copy.ScheduleText(), Task(0).ScheduleText());
  const std::string table = fake_crontab::ReadFakeTableFile(Table());
  EXPECT_NE(table.find(copy.Job), std::string::npos);
  EXPECT_NE(table.find(Task(0).Job), std::string::npos) << "the first job stays";
  EXPECT_NE(table.find("-Task \"" + copy.Unique + "\""), std::string::npos);

  // Duplicating a task without a job writes none.
  list.ClearSelection(true);
  list.SetItemIndex(1);
  ASSERT_TRUE(dock_->DuplicateTask());
  EXPECT_EQ(fake_crontab::ReadFakeTableFile(Table()), table);
  // Two rows selected: nothing.
  list.Select(0);
  EXPECT_FALSE(dock_->DuplicateTask());
}

TEST_F(TasksDockTest, DeletingAsksThenDeletesJobsAndTasksFromTheHighestRow) {
  TQelView& list = *dock_->fmeTasks->vewTasks;
  const std::string job = Task(0).Job;
  ASSERT_NE(fake_crontab::ReadFakeTableFile(Table()).find(job), std::string::npos);
  list.SetItemIndex(0);
  ui_.answer = TModalResult::No;
  EXPECT_FALSE(dock_->DoDelete());
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].message, "Are you sure you want to delete 'Nightly <logs> & mail'?");
  EXPECT_EQ(ui_.boxes[0].help_context, 71);
  list.Select(1);
  ui_.answer = TModalResult::Yes;
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(&list, &del);  // the Delete key deletes, as the popup's Delete
  EXPECT_EQ(ui_.boxes[1].message, "Are you sure you want to delete the selected tasks?");
  EXPECT_EQ(tasks_->Tasks().Count(), 0);
  EXPECT_EQ(list.ItemCount(), 0);
  EXPECT_EQ(fake_crontab::ReadFakeTableFile(Table()).find(job), std::string::npos);
}

TEST_F(TasksDockTest, SelectedTasksRunInSelectionOrderAndTheResultGrowsOnEachTick) {
  TQelView& list = *dock_->fmeTasks->vewTasks;
  list.SetItemIndex(0);
  list.Select(1);
  EXPECT_EQ(dock_->fmeTasks->SelectedRows(), (std::vector<int32_t>{0, 1}));
  list.ClearSelection(true);
  list.SetItemIndex(1);  // Weekly first,
  list.Select(0);        // then Nightly
  EXPECT_EQ(dock_->fmeTasks->SelectedRows(), (std::vector<int32_t>{1, 0}));
  std::vector<std::size_t> shown;
  runner_->after_line = [&](int line) {
    shown.push_back(dock_->fmeResult->VisibleLines().size());
    EXPECT_TRUE(dock_->IsBusy());
    if (line == 2 && runner_->ran.size() == 1) {
      EXPECT_FALSE(view_testing::SaveScreenshot(*dock_, "tasks", "running-task-result").empty());
    }
  };
  dock_->mnuRunClick();
  EXPECT_EQ(runner_->ran, (std::vector<std::string>{"00A1B2C3D4E5F608", fake_crontab::kExampleUnique}));
  EXPECT_EQ(dock_->LastRun(), runner_->ran);
  // The root, the heading, then one more line each tick, for each task.
  EXPECT_EQ(shown, (std::vector<std::size_t>{3, 4, 5, 3, 4, 5}));
  EXPECT_FALSE(dock_->IsBusy());
  EXPECT_EQ(dock_->GetLocationText(), "Tasks | Last Results");
  EXPECT_TRUE(dock_->fmeResult->isVisible());
  ASSERT_EQ(ShownLines().size(), 5u);
  EXPECT_NE(ShownLines()[0].find("Nightly &lt;logs&gt; &amp; mail started at"), std::string::npos);
  TQelView& view = *dock_->fmeResult->vewSynopsis;
  EXPECT_EQ(Cell(view, 2, 0), "ftp://ann:***@logs.example.org/") << "no password shown";
  EXPECT_EQ(view.GetItem(2).Indent, 2);
  const TColor running = view.GetItem(4).Color;  // the items are shared: one at a time
  EXPECT_NE(running, view.GetItem(3).Color) << "the running line stands out";
  EXPECT_EQ(view_testing::UnnamedControls(*dock_), std::vector<std::string>{});
  EXPECT_FALSE(view_testing::SaveScreenshot(*dock_, "tasks", "last-results").empty());

  // With nothing current (at the guide): the last run again, both tasks.
  EXPECT_EQ(PadAction(kTasksPadAdvanced, 3).Name, "Run task Nightly <logs> && mail")
      << "at Last Results the shown result's task is current";
  dock_->Navigator().ShowGuide();
  EXPECT_EQ(PadAction(kTasksPadAdvanced, 4).Name, "Run last tasks");
  ASSERT_TRUE(PadAction(kTasksPadAdvanced, 4).Visible);
  runner_->after_line = nullptr;
  dock_->mnuRerunClick();
  EXPECT_EQ(runner_->ran.size(), 4u);
  EXPECT_EQ(runner_->ran[2], "00A1B2C3D4E5F608");

  // Copy: the result as text lines, CR LF between them, no password.
  dock_->fmeResult->mnuCopy->trigger();
  const std::string copied = QApplication::clipboard()->text().toStdString();
  EXPECT_NE(copied.find("\r\n  Import into storages\r\n    ftp://ann:***@logs.example.org/"),
            std::string::npos)
      << copied;
  EXPECT_EQ(copied.find("secret"), std::string::npos);
}

TEST_F(TasksDockTest, RunQueueAnswersWhetherTheModuleCouldRunNotHowTasksWent) {
  runner_->Queue().Clear();
  EXPECT_FALSE(dock_->RunQueue()) << "an empty queue cannot run";
  EXPECT_FALSE(dock_->IsBusy());
  EXPECT_TRUE(dock_->RunTaskById("FFFFFFFFFFFFFFFF")) << "queued, then skipped";
  EXPECT_TRUE(runner_->ran.empty());
  EXPECT_TRUE(dock_->RunTaskById(fake_crontab::kExampleUnique));
  EXPECT_EQ(runner_->ran, (std::vector<std::string>{fake_crontab::kExampleUnique}));
  // Its result stays in its file: the task's location shows it, folded or not.
  dock_->SelectTask(fake_crontab::kExampleUnique);
  EXPECT_EQ(dock_->GetLocationIndex(), 2);
  EXPECT_EQ(dock_->GetLocationText(), "Tasks | Nightly <logs> & mail");
  ASSERT_EQ(ShownLines().size(), 5u);
  TfmeResult& frame = *dock_->fmeResult;
  TQelView& view = *frame.vewSynopsis;
  view.OnImageClick(&view, 1);  // the heading folds
  EXPECT_EQ(ShownLines().size(), 2u);
  EXPECT_EQ(view.ItemCount(), 2);
  view.SetItemIndex(1);
  QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
  QApplication::sendEvent(&view, &right);
  EXPECT_EQ(ShownLines().size(), 5u);
  QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
  QApplication::sendEvent(&view, &left);
  EXPECT_EQ(ShownLines().size(), 2u);
  view.OnDblClick(&view);
  EXPECT_EQ(ShownLines().size(), 5u);
  EXPECT_FALSE(frame.ToggleRow(4)) << "a line without lines does not fold";
  // "Run" there runs the task shown.
  dock_->mnuRun->trigger();
  EXPECT_EQ(runner_->ran.size(), 2u);
}

TEST_F(TasksDockTest, RunningTheShownTaskAgainRepaintsNoClearedLine) {
  ASSERT_TRUE(dock_->RunTaskById(fake_crontab::kExampleUnique));
  dock_->SelectTask(fake_crontab::kExampleUnique);
  ASSERT_EQ(ShownLines().size(), 5u);
  TQelView& view = *dock_->fmeResult->vewSynopsis;
  // The run clears the result the frame shows; a repaint then (a progress
  // tick's) must not reach the lines that went.
  int32_t rows_after_clear = -1;
  runner_->after_clear = [&] {
    view.viewport()->repaint();
    rows_after_clear = view.ItemCount();
    for (int32_t row = 0; row < 5; ++row) view.GetItem(row);
  };
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    dock_->mnuRun->trigger();
    EXPECT_EQ(rows_after_clear, 0);
    EXPECT_EQ(ShownLines().size(), 5u) << "the new lines show once written";
  }
  EXPECT_EQ(runner_->ran.size(), 3u);
}

TEST_F(TasksDockTest, ATaskThatNeverRanSaysThatNoResultsAreAvailable) {
  dock_->SelectTask("00A1B2C3D4E5F608");
  EXPECT_TRUE(dock_->fmeResult->isVisible());
  EXPECT_FALSE(dock_->fmeTasks->isVisible());
  EXPECT_EQ(ShownLines(), (std::vector<std::string>{"<b>No results for Weekly are available.</b>"}));
  EXPECT_EQ(dock_->CurrentTask(), &Task(1));
  dock_->RefreshTaskpad();
  EXPECT_EQ(PadAction(kTasksPadAdvanced, 3).Name, "Run task Weekly");
  EXPECT_TRUE(PadAction(kTasksPadAdvanced, 0).Visible) << "View task list";
  EXPECT_FALSE(PadAction(kTasksPadTasks, 4).Visible) << "Delete all only at the list";
  dock_->LocationSelected(1);
  EXPECT_TRUE(dock_->fmeTasks->isVisible());
  dock_->LocationSelected(5);
  EXPECT_EQ(dock_->GetLocationText(), "Tasks | Guide");
  EXPECT_TRUE(dock_->fmeGuide->isVisible());
  EXPECT_EQ(dock_->CurrentTask(), nullptr);
}

TEST_F(TasksDockTest, DroppedFilesLoadAResultOrMergeTasks) {
  // A result file from another run, dropped on the result view.
  TRef<TTaskResult> saved = MakeRef<TTaskResult>();
  saved->Name = "Elsewhere";
  saved->Unique = "0123456789ABCDEF";
  saved->Start = DateEncode(2026, 12, 1);
  saved->Finish = saved->Start + 0.01;
  saved->Synopsis().AddLine("report.html", kSucceededLine);
  const std::string result_file = (root_ / "dropped.Results").string();
  saved->SaveToFile(result_file);
  dock_->ShowLastResults();
  TQelView& view = *dock_->fmeResult->vewSynopsis;
  ui_.dropped = {result_file};
  view.OnDropFiles(&view, TRecordingUiServices::kDrop);
  EXPECT_EQ(dock_->GetLocationText(), "Tasks | Last Results");
  ASSERT_EQ(ShownLines().size(), 2u);
  EXPECT_EQ(ShownLines()[1], "report.html");

  // A tasks file dropped on the list, merged on Yes.
  TRef<TBatchTasks> other = MakeRef<TBatchTasks>();
  auto task = MakeRef<TBatchTask>();
  task->Name = "Monthly";
  task->Unique = "00A1B2C3D4E5F609";
  other->Add(task.release());
  const std::string tasks_file = (root_ / "more.Tasks").string();
  other->SaveToFile(tasks_file);
  dock_->mnuViewTasksClick();
  TQelView& list = *dock_->fmeTasks->vewTasks;
  ui_.dropped = {tasks_file};
  ui_.answer = TModalResult::Yes;
  list.OnDropFiles(&list, TRecordingUiServices::kDrop);
  ASSERT_FALSE(ui_.boxes.empty());
  EXPECT_EQ(ui_.boxes.back().message,
            "Would you like to merge the following file into your existing tasks?\r\n\r\n" +
                tasks_file);
  EXPECT_EQ(tasks_->Tasks().Count(), 3);
  EXPECT_EQ(list.ItemCount(), 3);
}

TEST_F(TasksDockTest, FilesSaveLoadAndClearTheTasks) {
  const std::string file = (root_ / "mine.Tasks").string();
  ASSERT_TRUE(dock_->SaveFile(file));
  ASSERT_TRUE(fs::exists(file));
  // Clearing asks to save first: Cancel keeps everything, No clears.
  ui_.answer = TModalResult::Cancel;
  EXPECT_FALSE(dock_->DoNew());
  EXPECT_EQ(ui_.boxes.back().message,
            "Do you wish to save your current tasks before they are cleared?");
  EXPECT_EQ(ui_.boxes.back().help_context, 44);
  EXPECT_EQ(tasks_->Tasks().Count(), 2);
  ui_.answer = TModalResult::No;
  dock_->mnuNewClick();
  EXPECT_EQ(tasks_->Tasks().Count(), 0);
  EXPECT_EQ(dock_->fmeTasks->vewTasks->ItemCount(), 0);
  EXPECT_FALSE(dock_->DeleteAllTasks()) << "nothing to delete: no question";
  const std::size_t asked = ui_.boxes.size();
  // Into an empty list the file loads without a question.
  ASSERT_TRUE(dock_->OpenFile(file));
  EXPECT_EQ(ui_.boxes.size(), asked);
  EXPECT_EQ(dock_->fmeTasks->vewTasks->ItemCount(), 2);
  EXPECT_EQ(Task(1).Name, "Weekly");

  // Delete all: asked, then every task and its job goes.
  ui_.answer = TModalResult::Yes;
  dock_->RefreshTaskpad();
  ASSERT_TRUE(PadAction(kTasksPadTasks, 4).Visible);
  EXPECT_TRUE(dock_->DeleteAllTasks());
  EXPECT_EQ(ui_.boxes.back().message, "Are you sure you want to delete all the tasks?");
  EXPECT_EQ(tasks_->Tasks().Count(), 0);
  EXPECT_EQ(fake_crontab::ReadFakeTableFile(Table()).find(fake_crontab::kExampleUnique),
            std::string::npos);
}

TEST_F(TasksDockTest, StopEndsTheQueueAfterTheRunningTaskAndDownReachesItsResult) {
  TQelView& list = *dock_->fmeTasks->vewTasks;
  list.SetItemIndex(0);
  list.Select(1);
  runner_->after_line = [this](int line) {
    if (line == 0 && runner_->ran.size() == 1) {
      EXPECT_TRUE(dock_->btnStop->isEnabled());
      dock_->btnStop->trigger();
    }
  };
  dock_->mnuRunClick();
  EXPECT_EQ(runner_->ran, std::vector<std::string>{fake_crontab::kExampleUnique});
  EXPECT_FALSE(dock_->btnStop->isEnabled());
  EXPECT_EQ(dock_->LastRun().size(), 2u);

  // Back at the list, the task that ran has a result: Down and its link lead there.
  dock_->mnuViewTasksClick();
  list.ClearSelection(true);
  list.SetItemIndex(0);
  dock_->RefreshTaskpad();
  ASSERT_TRUE(dock_->btnDown->isEnabled());
  ASSERT_TRUE(dock_->mnuDrilldown->isEnabled());
  list.OnLink(&list, 0, "");
  EXPECT_EQ(dock_->GetLocationText(), "Tasks | Nightly <logs> & mail");
  EXPECT_EQ(ShownLines().size(), 5u) << "read back from the task's result file";
}

// The result's one column spans the list beside its vertical bar whatever
// the lines do: a result longer than the list brings the bar, a short one
// takes it away again, and no sideways bar cuts a line, also before any
// click lays the list out again.
TEST_F(TasksDockTest, TheResultsColumnSpansTheListAsTheBarComesAndGoes) {
  const auto result_of = [this](int lines) {
    TRef<TTaskResult> saved = MakeRef<TTaskResult>();
    saved->Name = "Elsewhere";
    saved->Unique = "0123456789ABCDEF";
    saved->Start = DateEncode(2026, 12, 1);
    saved->Finish = saved->Start + 0.01;
    TSynopsis* heading = saved->Synopsis().AddNode("<b>Import into new storage</b>", 1);
    for (int line = 0; line < lines; ++line) heading->AddLine("access.log", kSucceededLine);
    const std::string file = (root_ / ("lines" + std::to_string(lines) + ".Results")).string();
    saved->SaveToFile(file);
    return file;
  };
  dock_->ShowLastResults();
  TQelView& view = *dock_->fmeResult->vewSynopsis;
  for (const int lines : {60, 2, 60}) {
    SCOPED_TRACE(lines);
    ui_.dropped = {result_of(lines)};
    view.OnDropFiles(&view, TRecordingUiServices::kDrop);
    QApplication::processEvents();
    ASSERT_EQ(ShownLines().size(), static_cast<std::size_t>(lines) + 2);
    EXPECT_EQ(view.verticalScrollBar()->isVisible(), lines > 2);
    EXPECT_EQ(view.Columns()->GetColumn(0)->Width, view.viewport()->width());
    EXPECT_FALSE(view.horizontalScrollBar()->isVisible());
  }
  EXPECT_FALSE(view_testing::SaveScreenshot(*dock_, "tasks", "long-result").empty());
}

// A result given to the frame while it is hidden (a run while another
// place of the dock shows) and shown afterwards: the column spans the list
// as laid out then, not as it was before.
TEST(ResultFrame, ARunsResultShownLaterSpansTheListAsLaidOut) {
  view_testing::UseScreenshotFont();
  TRef<TTaskResult> result = MakeRef<TTaskResult>();
  result->Name = "Example";
  result->Start = DateEncode(2026, 12, 1);
  result->Finish = result->Start + 0.01;
  result->Synopsis()
      .AddNode("<b>Import into new storage</b>", 1)
      ->AddLine("Example (0.19 seconds)", kSucceededLine);
  QWidget place;
  auto* layout = new QVBoxLayout(&place);
  layout->setContentsMargins(0, 0, 0, 0);
  TLifePtr<TfmeResult> frame = CreateInitialised<TfmeResult>(&place);
  layout->addWidget(frame.get());
  frame->hide();
  place.resize(700, 500);
  place.show();
  QApplication::processEvents();
  frame->SetResult(result.get());
  frame->show();
  QApplication::processEvents();
  TQelView& view = *frame->vewSynopsis;
  ASSERT_EQ(view.ItemCount(), 3);
  EXPECT_FALSE(view.verticalScrollBar()->isVisible());
  EXPECT_EQ(view.Columns()->GetColumn(0)->Width, view.viewport()->width());
}

}  // namespace
