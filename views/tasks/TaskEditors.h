#pragma once

// The editor the tasks dock opens on a task: the task dialog, set by the
// main window when it makes the dock. It edits `task` of `tasks` in place;
// `withCancel` false hides Cancel and lets OK take its place. Answers OK.

#include <functional>

class QWidget;
class TBatchTask;
class TBatchTasks;

using TTaskEditor = std::function<bool(QWidget* parent, TBatchTasks& tasks, TBatchTask& task, bool withCancel)>;
