/*
 * Runs batch tasks without a window, or reports on a run that a window made, and turns the tree of
 * result lines into an exit code. Both ways write the result as text to the log, send its failed
 * lines to the error stream and leave the code in a state file beside the results file. The run
 * without a window also locks each task, works through the queue itself so that requests added
 * meanwhile are served, and turns a termination request into a stop.
 */
#include "app/tasks/TaskRunners.h"

#include <algorithm>
#include <fstream>
#include <ostream>

#include "app/Logs.h"
#include "app/Talladors.h"
#include "app/tasks/BatchTasks.h"
#include "app/tasks/ResultModules.h"
#include "app/tasks/TaskHooks.h"
#include "app/tasks/TaskLookups.h"
#include "app/tasks/TaskModules.h"
#include "app/tasks/TaskResults.h"
#include "app/tasks/TasksModules.h"
#include "foundation/collections/AdvStringLists.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvFormats.h"
#include "model/selection/Synopses.h"
#include "platform/FileLocks.h"
#include "platform/TerminationSignals.h"

namespace {

constexpr uint8_t kRunnerFailedStyle = 15;
constexpr uint8_t kRunnerNoLoadersStyle = 8;
constexpr uint8_t kRunnerInterruptedStyle = 10;
constexpr char kRunnerMailFailure[] = "<b>Failed to send results by email.</b>";
constexpr int kRunnerErrorLevel = 3;

// Missing loaders are told by a line of the result's own (`at_root`); below
// an action, style 8 is the input module's count of log file issues, which
// may be no more than a notice (a date order taken from the log).
bool LineFailed(const TSynopsis& line, bool at_root) {
  const uint8_t style = line.Style();
  // Searching backwards from position 0 can match at the start only, so the last test is for a
  // prefix: text after the mail notice does not matter, but its opening words must match exactly.
  return style == kRunnerFailedStyle || (at_root && style == kRunnerNoLoadersStyle) ||
         style == kRunnerInterruptedStyle || line.Name().rfind(kRunnerMailFailure, 0) == 0;
}

// The failed lines of the tree, as text, to `err`.
void WriteFailures(const TSynopsis& node, std::ostream& err, bool at_root = true) {
  // The node passed in is not tested, only what lies below it; `at_root` holds for the first level
  // alone. A failed heading and a failed line under it are both written, the heading first.
  for (int32_t i = 0; i < node.Count(); ++i) {
    const TSynopsis& line = *node.GetChild(i);
    // Tags are stripped before the text is decoded, as an escaped angle bracket in a name would
    // otherwise become part of a tag and be cut.
    if (LineFailed(line, at_root)) err << DecodeHTML(StripResultTags(line.Name())) << "\n";
    WriteFailures(line, err, false);
  }
}

// The same walk and level rule as WriteFailures, ending at the first failure. Both go by
// LineFailed, which keeps the exit code in step with the lines written.
bool RunnerTreeHasFailure(const TSynopsis& node, bool at_root) {
  for (int32_t i = 0; i < node.Count(); ++i) {
    const TSynopsis& line = *node.GetChild(i);
    if (LineFailed(line, at_root) || RunnerTreeHasFailure(line, false)) return true;
  }
  return false;
}

void WriteRunState(const std::string& file, int code) {
  // Truncating leaves the latest run's code alone in the file, and binary mode keeps the line end
  // a single character on every platform.
  std::ofstream state(file, std::ios::binary | std::ios::trunc);
  state << "exit " << code << "\n";
}

// Runs the queued task of that Unique; its exit code.
int RunQueuedTask(TTallador& app, TTaskModule& module, TResultModule& results,
                  TTasksModule& tasks, const std::string& unique, std::ostream& out,
                  std::ostream& err) {
  // The queue holds Uniques, not pointers, so the task is looked up when its turn comes; one no
  // longer found gives 1 and leaves its files alone.
  TBatchTask* task = tasks.FindTask(unique);
  if (task == nullptr) return kTaskRunImpossible;
  task->Refresh();
  const std::string result_file = results.ResultFileName(*task);
  // A file name ending in "Job1.Results", with the extension ".Results", loses its last eight
  // characters, and the files beside it become "Job1.Lock" and "Job1.State".
  const std::string stem = result_file.substr(0, result_file.size() - results.Extension().size());
  platform::FileLock lock;
  if (!lock.Acquire(stem + ".Lock")) {
    err << "The task '" << task->Name << "' cannot be locked for its run.\n";
    return kTaskRunImpossible;
  }
  // The answer is not used: the code comes from the result's lines, where an interruption or an
  // unsent mail shows as well.
  module.RunByUnique(unique);
  auto lines = MakeRef<TAdvStrings>();
  results.WriteText(*lines);
  for (int32_t i = 0; i < lines->Count(); ++i) {
    out << lines->GetString(i) << "\n";
    app.Log().Write(lines->GetString(i), 0);
  }
  out.flush();
  const TSynopsis& root = results.Current().Synopsis();
  const int code = ResultHasFailure(root) ? kTaskRunFailed : kTaskRunSucceeded;
  WriteFailures(root, err);
  WriteRunState(stem + ".State", code);
  return code;
}

}  // namespace

bool ResultHasFailure(const TSynopsis& root) { return RunnerTreeHasFailure(root, true); }

int ReportScheduledRun(TTallador& app, const std::string& request, std::ostream& err) {
  TTasksModule* tasks = TasksModuleOf(app);
  TResultModule* results = ResultModuleOf(app);
  if (tasks == nullptr || results == nullptr) {
    err << "Batch tasks are not available.\n";
    return kTaskRunImpossible;
  }
  const TTaskCommandMatch match = FindTaskForCommand(tasks->Tasks(), request);
  TBatchTask* task = match.task;
  if (task == nullptr) {
    err << match.reason << "\n";
    app.Log().Write(match.reason, kRunnerErrorLevel);
    return kTaskRunImpossible;
  }
  // The module's Current may since show another result: Last is the run's.
  auto lines = MakeRef<TAdvStrings>();
  // WriteText works on the current result, so the one shown is copied aside, the last run's is put
  // in its place for the writing, and the copy is then put back.
  const TRef<TTaskResult> shown = MakeRef<TTaskResult>();
  shown->Assign(&results->Current());
  results->Current().Assign(&results->Last());
  results->WriteText(*lines);
  results->Current().Assign(shown.get());
  for (int32_t i = 0; i < lines->Count(); ++i) app.Log().Write(lines->GetString(i), 0);
  const TSynopsis& root = results->Last().Synopsis();
  const int code = ResultHasFailure(root) ? kTaskRunFailed : kTaskRunSucceeded;
  WriteFailures(root, err);
  const std::string result_file = results->ResultFileName(*task);
  // Without a results file there is no name to make the state file's from; the code is still
  // returned.
  if (!result_file.empty()) {
    WriteRunState(result_file.substr(0, result_file.size() - results->Extension().size()) + ".State",
                  code);
  }
  return code;
}

int RunTaskWithoutWindow(TTallador& app, const std::string& request, std::ostream& out,
                         std::ostream& err) {
  TTasksModule* tasks = TasksModuleOf(app);
  TTaskModule* module = TaskModuleOf(app);
  TResultModule* results = ResultModuleOf(app);
  if (tasks == nullptr || module == nullptr || results == nullptr) {
    err << "Batch tasks are not available.\n";
    return kTaskRunImpossible;
  }
  const TTaskCommandMatch match = FindTaskForCommand(tasks->Tasks(), request);
  if (match.task == nullptr) {
    err << match.reason << "\n";
    app.Log().Write(match.reason, kRunnerErrorLevel);
    return kTaskRunImpossible;
  }
  platform::WatchTerminationRequests();
  module->Queue().Clear();
  module->Queue().Add(match.task->Unique);
  const TModule::TIdleEvent before = module->OnIdle();
  // Called again and again during a run: it keeps the application's messages moving and passes a
  // termination request on. The Stopping test keeps Stop from being repeated at each call.
  module->SetOnIdle([&app, module] {
    app.ProcessMessages();
    if (platform::TerminationRequested() && !module->Stopping()) module->Stop();
  });
  // Comes after the queue is filled and the callback set, since Reset writes a notice for an empty
  // queue and hands the callback on to the input and template modules.
  module->Reset();
  int code = kTaskRunSucceeded;
  try {
    // The count is read again each time: forwarded requests join the queue.
    for (int32_t i = 0; i < module->Queue().Count() && !module->Stopping(); ++i) {
      // A request that came since the last idle call has not become a Stop yet, so it is tested
      // here before another task starts.
      if (platform::TerminationRequested()) break;
      const int task_code = RunQueuedTask(app, *module, *results, *tasks,
                                          module->Queue().GetString(i), out, err);
      // The highest code wins: tasks ending with 0, 2 and 1 give 2, so a later success does not
      // hide a failure.
      code = std::max(code, task_code);
    }
  } catch (...) {
    // The module outlives this call, so the earlier callback is put back on this path too.
    module->SetOnIdle(before);
    throw;
  }
  module->SetOnIdle(before);
  return code;
}
