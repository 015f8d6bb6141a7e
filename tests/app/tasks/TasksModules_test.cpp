/*
 * Checks the modules that hold batch tasks and their results. The tasks module deletes jobs
 * through its scheduler binding and loads, saves and merges tasks files; what goes wrong there
 * becomes lines of its synopsis, which SynopsisLines flattens for comparing. The result module
 * keeps a current and a last result, stores a file per task named after the task's Unique, and
 * writes the current result as HTML or text. The tests set the folder, trailing slash included,
 * before they use files by name.
 */
#include "app/tasks/TasksModules.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/tasks/BatchTasks.h"
#include "app/tasks/ResultModules.h"
#include "app/tasks/TaskResults.h"
#include "foundation/collections/AdvStringLists.h"
#include "model/selection/Synopses.h"
#include "reports/tasks/ReportTasks.h"
#include "tests/TestData.h"
#include "tests/app/tasks/TasksTesting.h"

namespace {

using namespace tasks_testing;

// Deletes jobs, or fails to for the job named "broken".
class TDeletingScheduler : public TFakeScheduler {
 public:
  bool Delete(const std::string& job) override {
    // Throws before the base class records the name, so a refused job does not appear in the
    // deleted list.
    if (job == "broken") throw EAdvScheduled("Delete", "crontab refused");
    return TFakeScheduler::Delete(job);
  }
};

TRef<TBatchTask> NamedTask(const std::string& name, const std::string& unique) {
  auto task = MakeRef<TBatchTask>();
  task->Name = name;
  task->Unique = unique;
  // The job gets the task's name, so the deleted list can be read as task names.
  task->Job = name;
  return task;
}

// Gives one line per direct child, made of style, space and name; deeper levels are left out.
std::string SynopsisLines(const TSynopsis& synopsis) {
  std::string lines;
  for (int32_t i = 0; i < synopsis.Count(); ++i) {
    lines += std::to_string(synopsis.GetChild(i)->Style()) + " " + synopsis.GetChild(i)->Name() + "\n";
  }
  return lines;
}

class TasksModulesTest : public TTasksFixture {};

TEST_F(TasksModulesTest, DeletingATaskDeletesItsJobAndGoesOnWhenThatFails) {
  auto scheduler = std::make_unique<TDeletingScheduler>();
  // The module takes over the scheduler in the next line, so this reference is good only while the
  // module lives.
  TDeletingScheduler& jobs = *scheduler;
  TRef<TTasksModule> module(new TTasksModule(std::move(scheduler)));
  module->Tasks().Add(NamedTask("fine", "0000000000000001").release());
  module->Tasks().Add(NamedTask("broken", "0000000000000002").release());
  module->Tasks().Add(NamedTask("last <one>", "0000000000000003").release());
  EXPECT_EQ(module->Tasks().GetTask(1)->Scheduler(), &jobs);
  EXPECT_EQ(module->FindTask("0000000000000002"), module->Tasks().GetTask(1));
  EXPECT_TRUE(module->HasTask("0000000000000003"));

  // Index 3 is past the last of the three tasks, 0 to 2: nothing is removed, and a line says no
  // task was specified.
  module->DeleteTask(3);
  // Deleting this task's job throws, yet the task itself goes: three tasks become two, and the
  // reason ends up in a line.
  module->DeleteTaskObject(module->Tasks().GetTask(1));
  EXPECT_EQ(module->Tasks().Count(), 2);
  module->DeleteAll();
  EXPECT_TRUE(module->IsEmpty());
  // DeleteAll works from the last task to the first. The fake's job map is empty, so its Delete
  // returns false for both names; the module writes no line for that, only for the exception.
  EXPECT_EQ(jobs.deleted, (std::vector<std::string>{"last <one>", "fine"}));
  EXPECT_EQ(SynopsisLines(module->Synopsis()),
            "7 No task was specified for deletion.\n"
            "7 Unable to correctly delete the task <b>broken.</b> <i>crontab refused </i>\n");

  module->SetFolder(folder_.string() + "/");
  module->SetFileName("Default.Tasks");
  module->Save();
  TRef<TTasksModule> again(new TTasksModule());
  again->SetFolder(folder_.string() + "/");
  again->SetFileName("Default.Tasks");
  again->Load();
  EXPECT_TRUE(again->IsEmpty());
  EXPECT_EQ(again->Synopsis().Count(), 0);
}

TEST_F(TasksModulesTest, MergingAFileThatIsNoTasksFileIsALineNotAnError) {
  TRef<TTasksModule> module(new TTasksModule());
  module->SetFolder(folder_.string() + "/");
  std::ofstream(InFolder("bad.Tasks")) << "<object name=\"X\" classname=\"TNoSuch\"></object>";
  module->Merge(InFolder("bad.Tasks"));
  ASSERT_EQ(module->Synopsis().Count(), 1);
  // A match at position 0 makes this a starts-with check, which leaves the reason that follows
  // open.
  EXPECT_EQ(module->Synopsis().GetChild(0)->Name().rfind("Unable to merge from file <b>bad.Tasks.</b>", 0),
            0u);
  EXPECT_EQ(module->Synopsis().GetChild(0)->Style(), 7);
}

// A tasks file with empty items loads the rest and says what it left out,
// when loaded and when merged.
TEST_F(TasksModulesTest, EmptyItemsOfATasksFileAreALineAndTheRestLoads) {
  auto tasks = MakeRef<TBatchTasks>();
  tasks->Add(NamedTask("kept", "0000000000000001").release());
  tasks->SaveToFile(InFolder("Default.Tasks"));
  std::string bytes = ReadTaskFile(InFolder("Default.Tasks"));
  const std::size_t end = bytes.rfind("</object>");
  // The last closing tag ends the task list, so the empty items land after the kept task, as items
  // 1 and 2.
  bytes.insert(end, "  <item name=\"Item[1]\">\r\n  </item>\r\n  <item name=\"Item[2]\">\r\n  </item>\r\n");
  std::ofstream(InFolder("Default.Tasks"), std::ios::binary) << bytes;

  TRef<TTasksModule> module(new TTasksModule());
  module->SetFolder(folder_.string() + "/");
  module->SetFileName("Default.Tasks");
  module->Load();
  ASSERT_EQ(module->Tasks().Count(), 1);
  EXPECT_EQ(module->Tasks().GetTask(0)->Name, "kept");
  EXPECT_EQ(SynopsisLines(module->Synopsis()),
            "7 <b>2</b> empty items of the tasks file <b>Default.Tasks</b> were left out.\n");

  // A task whose only report task is empty.
  module->Synopsis().Clear();
  const std::string found =
      (TestDataFolder() / "../fuzz/regressions/tasks_file/task-1-empty-last-report-task.Tasks")
          .string();
  // Merge adds to the tasks already loaded, so the new one is at index 1. Only its empty report
  // task is dropped, not the task around it, and the line uses the singular for one item.
  module->Merge(found);
  ASSERT_EQ(module->Tasks().Count(), 2);
  EXPECT_EQ(module->Tasks().GetTask(1)->Reports().Count(), 0);
  EXPECT_FALSE(module->Tasks().HasUpgradedReports());
  EXPECT_EQ(SynopsisLines(module->Synopsis()),
            "7 <b>1</b> empty item of the tasks file <b>" + found + "</b> was left out.\n");
}

TEST_F(TasksModulesTest, ResultsAreKeptPerTaskAndWrittenAsHtmlAndText) {
  TRef<TResultModule> module(new TResultModule());
  module->SetFolder(folder_.string() + "/");
  auto task = NamedTask("Web & mail", "00000000908DE640");
  EXPECT_EQ(module->ResultFileName(*task), folder_.string() + "/00000000908DE640.Results");
  EXPECT_FALSE(module->HasResult(*task));

  // Current gives the module's own result by reference; what is filled in here is what SaveResult
  // stores and the writers print.
  TTaskResult& result = module->Current();
  result.Name = task->Name;
  result.Unique = task->Unique;
  result.Start = DateNow();
  result.Finish = result.Start + 1.0 / 86400;
  TSynopsis* heading = result.Synopsis().AddNode("<b>Import CSV</b>", 4);
  // AddText escapes its text, AddLine on the next line stores its text as markup. WriteHTML puts
  // out both as stored; WriteText turns entities back into characters and drops whole tags, but
  // keeps the tag that is never closed.
  heading->AddText("Failed: a<b & c", 15);
  heading->AddLine("tag left open <b", 0);
  ASSERT_TRUE(module->SaveResult(*task));
  EXPECT_TRUE(module->HasResult(*task));

  TAdvStrings html;
  html.SetSeparator("\n");
  module->WriteHTML(html);
  EXPECT_EQ(html.GetAsText(),
            "<li>Web &amp; mail started at <b>6/15/2026 12:00:00 PM</b> and ran for <b>1.00 "
            "seconds.</b></li>\n<ul>\n<li><b>Import CSV</b></li>\n<ul>\n<li>Failed: a&lt;b &amp; "
            "c</li>\n<li>tag left open <b</li>\n</ul>\n</ul>");
  TAdvStrings text;
  text.SetSeparator("\n");
  module->WriteText(text);
  EXPECT_EQ(text.GetAsText(),
            "Web & mail started at 6/15/2026 12:00:00 PM and ran for 1.00 seconds.\n"
            "  Import CSV\n    Failed: a<b & c\n    tag left open <b");

  module->Clear();
  EXPECT_TRUE(module->IsEmpty());
  EXPECT_EQ(module->Current().Name, "");
  ASSERT_TRUE(module->LoadResult(*task));
  EXPECT_EQ(module->Current().Name, "Web & mail");

  {
    SCOPED_TRACE("a Unique of another form names no file");
    auto odd = NamedTask("odd", "../../etc/passwd");
    // The empty file name makes saving and looking up return false instead of raising.
    EXPECT_EQ(module->ResultFileName(*odd), "");
    EXPECT_FALSE(module->SaveResult(*odd));
    EXPECT_FALSE(module->HasResult(*odd));
  }
  {
    SCOPED_TRACE("the module's own file keeps the last run");
    module->SetFileName("Last.Results");
    module->Last().Assign(&module->Current());
    // Renamed after Last took its copy, so the reloaded name shows that Save wrote Last and that
    // Load fills both results from it.
    module->Current().Name = "shown, not run";
    module->Save();
    TRef<TResultModule> again(new TResultModule());
    again->SetFolder(folder_.string() + "/");
    again->SetFileName("Last.Results");
    again->Load();
    EXPECT_EQ(again->Current().Name, "Web & mail");
    EXPECT_EQ(again->Last().Name, "Web & mail");
  }
}

}  // namespace
