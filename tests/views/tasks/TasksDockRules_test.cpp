#include "views/tasks/TasksDockRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tasks/BatchTasks.h"
#include "model/selection/Synopses.h"

namespace {

// Three tasks: the drop-down holds Home, Tasks, the three, Last Results and
// Guide (entries 0 to 6).
TEST(TasksDockRules, LocationsMapToDropDownEntriesAndBack) {
  struct TCase {
    bool guide;
    std::vector<std::string> parts;
    int32_t task_index;  // of the location's Unique; -1 none
    TTasksPlace place;
    int32_t entry;
    std::string text;
  };
  const std::string name = "Nightly";
  const TCase cases[] = {
      {true, {"Tasks", "Guide"}, -1, TTasksPlace::Guide, 6, "Tasks | Guide"},
      {false, {"Tasks"}, -1, TTasksPlace::List, 1, "Tasks"},
      {false, {"Tasks", "Last Results"}, -1, TTasksPlace::LastResults, 5, "Tasks | Last Results"},
      {false, {"Tasks", "00A1B2C3D4E5F607"}, 2, TTasksPlace::Task, 4, "Tasks | Nightly"},
      // A Unique no task has: no entry, and the text of the list.
      {false, {"Tasks", "FFFFFFFFFFFFFFFF"}, -1, TTasksPlace::Task, -1, "Tasks"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.parts.back());
    const TTasksLocation location = TasksLocationOf(c.guide, c.parts);
    EXPECT_EQ(location.place, c.place);
    EXPECT_EQ(TasksLocationIndex(location, 3, c.task_index), c.entry);
    EXPECT_EQ(TasksLocationText(location, c.task_index >= 0 ? &name : nullptr), c.text);
  }
  const std::pair<int32_t, TTasksSelection> choices[] = {
      {0, {TTasksChoice::Home, -1}},        {1, {TTasksChoice::List, -1}},
      {2, {TTasksChoice::Task, 0}},         {4, {TTasksChoice::Task, 2}},
      {5, {TTasksChoice::LastResults, -1}}, {6, {TTasksChoice::Guide, -1}},
      {9, {TTasksChoice::List, -1}}};
  for (const auto& [entry, expected] : choices) {
    const TTasksSelection chosen = TasksSelectionOf(entry, 3);
    EXPECT_EQ(chosen.choice, expected.choice) << entry;
    EXPECT_EQ(chosen.task, expected.task) << entry;
  }
  // With no task the guide is entry 3 and Last Results entry 2.
  EXPECT_EQ(TasksSelectionOf(2, 0).choice, TTasksChoice::LastResults);
  EXPECT_EQ(TasksSelectionOf(3, 0).choice, TTasksChoice::Guide);
}

TEST(TasksDockRules, ThePadFollowsTheLocationSelectionAndLastRun) {
  TTasksPadFacts list;
  list.at_list = true;
  list.has_current = true;
  list.current_name = "Logs & Mail";
  list.current_has_result = true;
  list.selected_rows = 1;
  list.tasks = 2;
  list.scheduler_connected = true;
  TTasksPad pad = TasksPadOf(list);
  EXPECT_TRUE(pad.down);
  EXPECT_TRUE(pad.edit && pad.duplicate && pad.delete_selected && pad.delete_all);
  EXPECT_EQ(pad.run_selected_caption, "Run task Logs && Mail");
  EXPECT_TRUE(pad.run_all);
  EXPECT_FALSE(pad.run_last) << "a current task hides it";
  EXPECT_FALSE(pad.view_task_list);
  EXPECT_TRUE(pad.copy_results) << "a current task has results to copy";
  EXPECT_TRUE(pad.popup_run && pad.popup_edit && pad.popup_drilldown);

  TTasksPadFacts two_selected = list;
  two_selected.selected_rows = 2;
  pad = TasksPadOf(two_selected);
  EXPECT_FALSE(pad.down);
  EXPECT_FALSE(pad.edit || pad.duplicate || pad.popup_edit);
  EXPECT_TRUE(pad.delete_selected);

  TTasksPadFacts never_ran = list;
  never_ran.current_has_result = false;
  EXPECT_FALSE(TasksPadOf(never_ran).down);

  TTasksPadFacts one_task = list;
  one_task.tasks = 1;
  EXPECT_FALSE(TasksPadOf(one_task).run_all);

  // At Last Results with nothing current: the last run.
  TTasksPadFacts last;
  last.at_last_results = true;
  last.tasks = 2;
  last.last_run_known = true;
  last.last_run_name = "A&B";
  last.last_run_count = 1;
  pad = TasksPadOf(last);
  EXPECT_TRUE(pad.run_last);
  EXPECT_EQ(pad.run_last_caption, "Run task A&&B");
  EXPECT_FALSE(pad.view_last_results);
  EXPECT_TRUE(pad.copy_results && pad.view_task_list);
  EXPECT_FALSE(pad.delete_all || pad.run_all) << "not at the list";
  EXPECT_TRUE(pad.save);
  last.last_run_count = 2;
  EXPECT_EQ(TasksPadOf(last).run_last_caption, "Run last tasks");
  last.last_run_known = false;
  EXPECT_FALSE(TasksPadOf(last).run_last) << "the last run names no task now";

  TTasksPadFacts guide;
  guide.guide = true;
  pad = TasksPadOf(guide);
  EXPECT_FALSE(pad.save || pad.edit || pad.run_selected || pad.copy_results || pad.delete_all);
}

TEST(TasksDockRules, QueuesKeepTheSelectionOrderAndTheListOrder) {
  TRef<TBatchTasks> tasks = MakeRef<TBatchTasks>();
  for (const char* unique : {"000000000000000A", "000000000000000B", "000000000000000C"}) {
    auto task = MakeRef<TBatchTask>();
    task->Unique = unique;
    tasks->Add(task.release());
  }
  EXPECT_EQ(QueueOfRows(*tasks, {2, 0, 7, -1}),
            (std::vector<std::string>{"000000000000000C", "000000000000000A"}));
  EXPECT_EQ(QueueOfAll(*tasks), (std::vector<std::string>{"000000000000000A", "000000000000000B",
                                                          "000000000000000C"}));
}

TEST(TasksDockRules, CollapsedNodesHideTheirLinesAndCopiesHideCredentials) {
  TRef<TSynopsis> root = TSynopsis::CreateNamed("Nightly", 6);
  TSynopsis* imports = root->AddNode("<b>Import</b>", 1);
  imports->AddLine("ftp://ann:secret@example.org/logs", 16);
  imports->AddLine("access.log", 16);
  TSynopsis* reports = root->AddNode("<b>Reports</b>", 4);
  reports->AddLine("daily.html", 15);
  const auto names = [](const std::vector<const TSynopsis*>& lines) {
    std::vector<std::string> texts;
    for (const TSynopsis* line : lines) texts.push_back(line->Name());
    return texts;
  };
  EXPECT_EQ(VisibleResultLines(*root).size(), 6u);
  imports->SetCollapsed(true);
  EXPECT_EQ(names(VisibleResultLines(*root)),
            (std::vector<std::string>{"Nightly", "<b>Import</b>", "<b>Reports</b>", "daily.html"}));
  root->SetCollapsed(true);
  EXPECT_EQ(VisibleResultLines(*root).size(), 1u);

  EXPECT_EQ(ResultLineCaption("ftp://ann:secret@example.org/logs"), "ftp://ann:***@example.org/logs");
  EXPECT_EQ(ResultClipboardText({"Nightly", "  ftp://ann:secret@example.org/", "  done"}),
            "Nightly\r\n  ftp://ann:***@example.org/\r\n  done");
  EXPECT_EQ(ResultClipboardText({}), "");
}

}  // namespace
