/*
 * Stores one list of tasks whose ids and names collide, then sends several requests through
 * FindTaskForCommand. Each case checks the task found and the reason text together. A request that
 * finds nothing must say why.
 */
#include "app/tasks/TaskLookups.h"

#include <gtest/gtest.h>

#include <string>

#include "app/tasks/BatchTasks.h"
#include "tests/app/tasks/TasksTesting.h"

namespace {

using namespace tasks_testing;

class TaskLookupsTest : public TTasksFixture {};

TEST_F(TaskLookupsTest, ARequestNamesATaskByItsIdElseByItsOneName) {
  auto tasks = MakeRef<TBatchTasks>();
  // The fourth task bears the first one's id as its name, and the fifth has an id that is not
  // valid.
  const struct {
    const char* name;
    const char* unique;
  } stored[] = {{"Nightly", "00000000000000A1"}, {"Twice", "00000000000000A2"},
                {"Twice", "00000000000000A3"},   {"00000000000000A1", "00000000000000A4"},
                {"Odd", "not an id"}};
  for (const auto& each : stored) {
    auto task = MakeRef<TBatchTask>();
    task->Name = each.name;
    task->Unique = each.unique;
    tasks->Add(task.release());
  }
  // Ids match in either case, as "00000000000000a2" finds A2, but names do not, as "nightly"
  // misses "Nightly".
  const struct {
    const char* request;
    const char* unique;  // of the task found; empty for none
    const char* reason;
  } cases[] = {
      {"00000000000000a2", "00000000000000A2", ""},
      {"Nightly", "00000000000000A1", ""},
      // An id wins over a task of that name.
      {"00000000000000A1", "00000000000000A1", ""},
      {"Twice", "", "2 tasks are named 'Twice': give the task's id instead."},
      {"nightly", "", "No task has the id or the name 'nightly'."},
      {"00000000000000FF", "", "No task has the id or the name '00000000000000FF'."},
      {"Odd", "", "The task 'Odd' has no valid id and cannot run."},
      {"not an id", "", "No task has the id or the name 'not an id'."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request);
    const TTaskCommandMatch match = FindTaskForCommand(*tasks, c.request);
    // No match leaves the task null, which is compared as an empty id.
    EXPECT_EQ(match.task ? match.task->Unique : std::string(), c.unique);
    EXPECT_EQ(match.reason, c.reason);
  }
}

}  // namespace
