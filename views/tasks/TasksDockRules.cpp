/*
 * Works out what the Tasks dock shows and allows from plain values, so that the dock only gathers
 * facts and applies the answers. TasksLocationOf turns path parts into a place, which
 * TasksLocationIndex and TasksLocationText turn into a drop-down entry and a text.
 * TasksSelectionOf goes the other way, from entry to place, and must keep the same entry order.
 * The other functions make the pad's state, the run queues and the result texts; none keeps state
 * between calls.
 */
#include "views/tasks/TasksDockRules.h"

#include "app/tasks/BatchTasks.h"
#include "model/inputs/Redactions.h"
#include "model/selection/Synopses.h"

TTasksLocation TasksLocationOf(bool guide, const std::vector<std::string>& parts) {
  TTasksLocation location;
  if (guide) {
    location.place = TTasksPlace::Guide;
  } else if (parts.size() < 2) {
    // The first part is the dock's own name: {"Tasks"} is the list, {"Tasks", "x"} the task whose
    // Unique is x.
    location.place = TTasksPlace::List;
  } else if (parts.back() == kLastResultsLocation) {
    location.place = TTasksPlace::LastResults;
  } else {
    location.place = TTasksPlace::Task;
    location.unique = parts.back();
  }
  return location;
}

int32_t TasksLocationIndex(const TTasksLocation& location, int32_t tasks, int32_t task_index) {
  // Home, Tasks, the tasks, Last Results, Guide.
  const int32_t last = tasks + 3;
  switch (location.place) {
    case TTasksPlace::Guide:
      return last;
    case TTasksPlace::LastResults:
      return last - 1;
    case TTasksPlace::List:
      return 1;
    case TTasksPlace::Task:
      return task_index >= 0 && task_index < tasks ? task_index + 2 : -1;
  }
  return -1;
}

std::string TasksLocationText(const TTasksLocation& location, const std::string* name) {
  const std::string dock = kTasksDockName;
  switch (location.place) {
    case TTasksPlace::Guide:
      return dock + " | Guide";
    case TTasksPlace::LastResults:
      return dock + " | " + kLastResultsLocation;
    case TTasksPlace::Task:
      return name ? dock + " | " + *name : dock;
    case TTasksPlace::List:
      break;
  }
  return dock;
}

TTasksSelection TasksSelectionOf(int32_t index, int32_t tasks) {
  // The same count as in TasksLocationIndex. With 3 tasks: Home 0, Tasks 1, the tasks 2 to 4, Last
  // Results 5, Guide 6.
  const int32_t last = tasks + 3;
  if (index == 0) return {TTasksChoice::Home, -1};
  if (index == last) return {TTasksChoice::Guide, -1};
  if (index == last - 1) return {TTasksChoice::LastResults, -1};
  // Entry 1 and indexes out of range, such as -1, fall through to the list.
  if (index >= 2 && index - 2 < tasks) return {TTasksChoice::Task, index - 2};
  return {TTasksChoice::List, -1};
}

std::string RunTaskCaption(std::string_view name) {
  std::string caption = "Run task ";
  for (const char c : name) {
    caption += c;
    // "R&D" gives "Run task R&&D".
    if (c == '&') caption += '&';
  }
  return caption;
}

TTasksPad TasksPadOf(const TTasksPadFacts& facts) {
  TTasksPad pad;
  const bool current = facts.has_current;
  pad.down = current && facts.at_list && facts.current_has_result && facts.selected_rows == 1;
  pad.save = facts.tasks > 0;
  // Allows no selected row too, as the current task need not be selected; Drilldown wants exactly
  // one.
  pad.edit = current && facts.selected_rows < 2;
  pad.duplicate = pad.edit;
  pad.delete_selected = facts.at_list && current;
  pad.delete_all = facts.at_list && facts.tasks > 0;
  pad.run_selected = current;
  if (current) pad.run_selected_caption = RunTaskCaption(facts.current_name);
  // Offered only while no task is current, so it never shows beside Run selected.
  pad.run_last = !current && facts.last_run_known;
  if (pad.run_last) {
    pad.run_last_caption =
        facts.last_run_count == 1 ? RunTaskCaption(facts.last_run_name) : kRunLastTasksCaption;
  }
  pad.run_all = facts.at_list && facts.tasks > 1;
  pad.view_scheduler = facts.scheduler_connected;
  pad.view_last_results = !facts.at_last_results;
  pad.copy_results = facts.at_last_results || current;
  pad.view_task_list = !facts.at_list;
  pad.popup_drilldown = pad.down;
  pad.popup_edit = pad.edit;
  pad.popup_delete = pad.delete_selected;
  pad.popup_run = pad.run_selected;
  return pad;
}

std::vector<std::string> QueueOfRows(const TBatchTasks& tasks, const std::vector<int32_t>& rows) {
  std::vector<std::string> queue;
  for (const int32_t row : rows) {
    // Queues Uniques and not rows, so a later sort does not change which tasks run.
    if (row >= 0 && row < tasks.Count()) queue.push_back(tasks.GetTask(row)->Unique);
  }
  return queue;
}

std::vector<std::string> QueueOfAll(const TBatchTasks& tasks) {
  std::vector<std::string> queue;
  for (int32_t i = 0; i < tasks.Count(); ++i) queue.push_back(tasks.GetTask(i)->Unique);
  return queue;
}

namespace {

void CollectVisibleResultLines(const TSynopsis& node, std::vector<const TSynopsis*>& lines) {
  lines.push_back(&node);
  // A collapsed node hides its whole subtree, even nodes that are open within it.
  if (node.Collapsed()) return;
  for (int32_t i = 0; i < node.Count(); ++i) {
    if (const TSynopsis* child = node.GetChild(i)) CollectVisibleResultLines(*child, lines);
  }
}

}  // namespace

std::vector<const TSynopsis*> VisibleResultLines(const TSynopsis& root) {
  std::vector<const TSynopsis*> lines;
  CollectVisibleResultLines(root, lines);
  return lines;
}

std::string ResultClipboardText(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Stands between lines only: the last line gets no line end, and no lines give an empty text.
    if (i > 0) text += "\r\n";
    text += RedactSecrets(lines[i]);
  }
  return text;
}

std::string ResultLineCaption(std::string_view line) { return RedactSecrets(line); }
