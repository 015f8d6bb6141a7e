#pragma once

// Which batch task "-Task X" names: the task whose Unique is X (as scheduled
// jobs give it), else the one task named X. A task is run only when its
// Unique has the checked form (16 hex digits), since the Unique names its
// job and its results file.

#include <string>
#include <string_view>

class TBatchTask;
class TBatchTasks;

struct TTaskCommandMatch {
  TBatchTask* task = nullptr;  // borrowed; none when `reason` says why
  std::string reason;
};

TTaskCommandMatch FindTaskForCommand(const TBatchTasks& tasks, std::string_view text);
