#pragma once

// TfmeTasks: the list of the user's batch tasks with each one's scheduler
// status, schedule and next run. It keeps the order in which rows were
// selected, so that the selected tasks run in that order. Edits go through
// the task editor set from outside. Main thread only.

#include <cstdint>
#include <functional>
#include <vector>

#include "controls/Frames.h"
#include "views/tasks/TaskEditors.h"

class TBatchTask;
class TBatchTasks;
class TQelView;

class TfmeTasks : public TfmeParent {
  Q_OBJECT
 public:
  explicit TfmeTasks(QWidget* parent = nullptr);

  // Borrowed; they outlive the frame's use.
  void SetTasks(TBatchTasks* tasks) { tasks_ = tasks; }
  TBatchTasks* Tasks() const { return tasks_; }
  void SetTaskEditor(TTaskEditor editor) { editor_ = std::move(editor); }
  const TTaskEditor& TaskEditor() const { return editor_; }

  // Every task read again from the scheduler, the list sorted by the sort
  // column in its direction, the rows counted and painted.
  void UpdateControls() override;

  // The task of the focused row; none.
  TBatchTask* FocusedTask() const;
  // The selected rows, in the order they were selected.
  std::vector<int32_t> SelectedRows() const;
  // The editor on `task`; without Cancel its OK takes Cancel's place.
  // Answers OK; false when no editor is set.
  bool EditTask(TBatchTask& task, bool with_cancel);
  // A new task, edited with Cancel and added to the list on OK.
  bool AddTask();

  // After a row entered the selection.
  std::function<void()> OnSelect;

  TQelView* vewTasks;

 private:
  void ConnectView();
  // Rows the view dropped from the selection leave the order.
  void PruneSelectionOrder();

  TBatchTasks* tasks_ = nullptr;
  TTaskEditor editor_;
  std::vector<int32_t> selection_order_;
};
