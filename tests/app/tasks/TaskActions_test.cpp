/*
 * Fills batch tasks in memory and checks the rows TTaskActions builds from them: kind, display
 * name, HTML description and the item behind the row. One test puts an item of each kind into a
 * task and compares the whole list in order. Another varies the number of groups in a users'
 * import, as the wording depends on it. The last reads the titles, heading styles and prefix that
 * belong to a kind, without building a task.
 */
#include "app/tasks/TaskActions.h"

#include <gtest/gtest.h>

#include <string>

#include "app/tasks/BatchTasks.h"
#include "app/tasks/TaskItems.h"
#include "reports/tasks/InputTasks.h"
#include "reports/tasks/PublishTasks.h"
#include "reports/tasks/ReportTasks.h"
#include "tests/app/tasks/TasksTesting.h"

namespace {

using namespace tasks_testing;

class TaskActionsTest : public TTasksFixture {};

// Items are added in an order unlike that of the rows. The list must come out as kinds 0, 1, 2, 5,
// 6, 7, 3, 4, so it follows neither the kind numbers nor the order of adding.
TEST_F(TaskActionsTest, BuildListsEveryActionInTheViewsOrderWithItsDescription) {
  auto task = MakeRef<TBatchTask>();
  auto report = MakeRef<TReportTask>();
  report->Publish().DocumentName = "Weekly & more";
  report->StorageNames().AddNew("/st/Web.Storage", false);
  task->Reports().Add(report.release());
  auto split = MakeRef<TTaskSplitStorage>();
  split->StorageName().SetName("/st/sub/Proxy.Storage");
  split->Summary = "Users";
  task->SplitStorages().Add(split.release());
  auto csv = MakeRef<TImportCsvTask>();
  csv->CsvFile = "/d/a<b>.csv";
  csv->Alias = "Departments";
  task->CsvImports().Add(csv.release());
  auto resolve = MakeRef<TTaskResolveIP>();
  resolve->Alias = "Hosts";
  resolve->Storages().AddNew("/st/Web.Storage", false);
  resolve->Storages().AddNew("/st/Mail.Storage", false);
  task->ResolveIps().Add(resolve.release());
  auto users = MakeRef<TTaskImportUser>();
  users->Server = "dc1";
  users->Alias = "Users";
  task->ImportUsers().Add(users.release());
  // The true flag is what puts "[date]" before the name in the row for Proxy; the entries added
  // with false show their bare names.
  task->Reload().StorageNames().AddNew("/st/Proxy.Storage", true);
  task->Check().StorageNames().AddNew("/st/Mail.Storage", false);
  auto import = MakeRef<TTaskImportIntoNewStorage>();
  import->StorageName().SetName("/st/Web %m.Storage");
  import->StorageName().SetPrefixDate(true);
  task->ImportIntoNewStorages().Add(import.release());

  TRef<TTaskActions> actions(new TTaskActions("/st/"));
  actions->Build(*task);
  // Display names are plain text and descriptions are HTML, so "Weekly & more" stays as it is in
  // the first and becomes "Weekly &amp; more" in the second. Storage rows of kinds 0 to 2 show
  // folder and extension, which their descriptions leave out.
  const struct {
    int32_t kind;
    const char* display;
    const char* description;
  } rows[] = {
      {0, "/st/[date] Web %m.Storage", "Import into new <b>[date] Web %m</b>"},
      {1, "/st/Mail.Storage", "Import new hits into <b>Mail</b>"},
      {2, "/st/[date] Proxy.Storage", "Reload all hits in <b>[date] Proxy</b>"},
      {5, "Import Windows users", "Import Windows users from <b>dc1</b> into <b>Users</b>"},
      {6, "Resolve IPs", "Resolve IPs from <b>2</b> storages into <b>Hosts</b>"},
      {7, "Import CSV", "Import CSV from <b>/d/a&lt;b&gt;.csv</b> into alias <b>Departments</b>."},
      {3, "Proxy", "Split <b>Proxy</b> on <b>Users</b>"},
      {4, "Weekly & more", "Run report <b>Weekly &amp; more</b> on <b>Web</b>"},
  };
  // Asserted, not just expected, because the loop below fetches rows 0 to 7 by index.
  ASSERT_EQ(actions->Count(), 8);
  for (int32_t i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    const TTaskAction& action = *actions->GetAction(i);
    EXPECT_EQ(action.Kind, rows[i].kind);
    EXPECT_EQ(action.DisplayName(), rows[i].display);
    EXPECT_EQ(action.Description, rows[i].description);
    // Kinds 1 and 2 come from the plain name lists of Check() and Reload(), so there is no item
    // object to point to.
    EXPECT_EQ(action.Item == nullptr, rows[i].kind == 1 || rows[i].kind == 2);
  }

  // A second Build replaces the eight rows instead of adding to them.
  actions->Build(*MakeRef<TBatchTask>());
  EXPECT_EQ(actions->Count(), 0);
}

// No group means all of them, a single one is named with its "&" escaped, and from several just
// the count is told.
TEST_F(TaskActionsTest, AUsersImportOfGroupsTellsWhichGroups) {
  const struct {
    int groups;
    const char* description;
  } cases[] = {
      {0, "Import <b>all</b> Windows groups from <b>dc1</b> into <b>Users</b>"},
      {1, "Import <b>G&amp;0</b> from <b>dc1</b> into <b>Users</b>"},
      {3, "Import 3 Windows groups from <b>dc1</b> into <b>Users</b>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.groups);
    auto task = MakeRef<TBatchTask>();
    auto users = MakeRef<TTaskImportUser>();
    users->Server = "dc1";
    users->Alias = "Users";
    users->ImportGroups = true;
    // Three groups give G&0, G&1 and G&2, none of which may show in the description.
    for (int i = 0; i < c.groups; ++i) users->Groups().Add("G&" + std::to_string(i));
    task->ImportUsers().Add(users.release());
    TRef<TTaskActions> actions(new TTaskActions());
    actions->Build(*task);
    EXPECT_EQ(actions->GetAction(0)->Description, c.description);
  }
}

TEST_F(TaskActionsTest, KindsHaveTheirTitlesPrefixesAndHeadingStyles) {
  const char* titles[] = {"Import into new storage", "Import new hits", "Reload all hits",
                          "Split storage",           "Generate report", "Import Windows users",
                          "Resolve IPs",             "Import CSV"};
  const uint8_t styles[] = {1, 1, 1, 1, 2, 4, 4, 4};
  // The loop runs to kTaskActionKinds, so a new kind needs its entry in both arrays above.
  for (int32_t kind = 0; kind < kTaskActionKinds; ++kind) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(TaskKindTitle(kind), titles[kind]);
    EXPECT_EQ(TaskKindHeadingStyle(kind), styles[kind]);
  }
  EXPECT_EQ(TaskKindPrefix(4), "Run report ");
  // Kinds run from 0 to 7, so 8 is the first number past the end and must throw instead of giving
  // an empty title.
  EXPECT_ANY_THROW(TaskKindTitle(8));
}

}  // namespace
