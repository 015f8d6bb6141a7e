#pragma once

// A copy of a batch task that stands beside it: every field and action of
// the task under a new Unique, with a job of its own named from `pattern`
// (the list's job name pattern, one "%s" for the Unique) that takes the
// first task's schedule. Qt-free; main thread only.

#include "foundation/objects/AdvObjects.h"

class TBatchTask;
class TBatchTasks;

// The copy, added at the end of `tasks` (borrowed from it). Its job is
// written when the first task's job is in the table; Scheduled then tells
// whether the scheduler has it. A table that cannot be written leaves the
// copy without a job.
TBatchTask* DuplicateBatchTask(TBatchTasks& tasks, const TBatchTask& task);
