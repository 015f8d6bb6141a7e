#pragma once

// The Tasks dock's rules that need no widget: where the dock stands and
// which drop-down entry that is, the task pad's state, the run captions,
// the queues the run commands make, the result tree's visible lines, and
// the texts a result puts on the clipboard. Qt-free.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TBatchTasks;
class TSynopsis;

inline constexpr char kTasksDockName[] = "Tasks";
inline constexpr char kLastResultsLocation[] = "Last Results";
inline constexpr char kRunLastTasksCaption[] = "Run last tasks";

// --- Locations.

enum class TTasksPlace { Guide, List, LastResults, Task };

struct TTasksLocation {
  TTasksPlace place = TTasksPlace::List;
  std::string unique;  // the task's, at Task
};

// The location's parts after the dock's own ("Tasks") read: none the list,
// "Last Results" the most recent run, anything else a task's Unique.
TTasksLocation TasksLocationOf(bool guide, const std::vector<std::string>& parts);

// The drop-down's entries are Home, Tasks, one per task, Last Results and
// Guide. The entry of the location: the last at the guide, the one before
// it at Last Results, 1 at the list, the task's index + 2 at a task (-1
// when no task has that Unique).
int32_t TasksLocationIndex(const TTasksLocation& location, int32_t tasks, int32_t task_index);

// "Tasks", "Tasks | Guide", "Tasks | Last Results", "Tasks | <name>" (just
// "Tasks" when no task has the location's Unique: `name` none).
std::string TasksLocationText(const TTasksLocation& location, const std::string* name);

// What choosing entry `index` of the drop-down does.
enum class TTasksChoice { Home, Guide, LastResults, List, Task };
struct TTasksSelection {
  TTasksChoice choice = TTasksChoice::List;
  int32_t task = -1;  // at Task: the task's index
};
TTasksSelection TasksSelectionOf(int32_t index, int32_t tasks);

// --- The task pad.

struct TTasksPadFacts {
  bool guide = false;
  bool at_list = false;         // the task list shows
  bool at_last_results = false;
  bool has_current = false;     // CurrentTask is a task
  std::string current_name;
  bool current_has_result = false;
  int32_t selected_rows = 0;
  int32_t tasks = 0;
  // The name of the task the first id of the last run names; none when
  // the list is empty or no task has that id.
  bool last_run_known = false;
  std::string last_run_name;
  int32_t last_run_count = 0;
  bool scheduler_connected = false;
};

struct TTasksPad {
  bool down = false;
  bool save = false;
  bool edit = false;
  bool duplicate = false;
  bool delete_selected = false;
  bool delete_all = false;
  bool run_selected = false;
  std::string run_selected_caption;
  bool run_last = false;
  std::string run_last_caption;
  bool run_all = false;
  bool view_scheduler = false;
  bool view_last_results = false;
  bool copy_results = false;
  bool view_task_list = false;
  // The document popup's items.
  bool popup_drilldown = false;
  bool popup_edit = false;
  bool popup_delete = false;
  bool popup_run = false;
};

TTasksPad TasksPadOf(const TTasksPadFacts& facts);

// "Run task " + the name, every "&" doubled so that none becomes a
// mnemonic.
std::string RunTaskCaption(std::string_view name);

// --- Queues.

// The Uniques of the rows, in the order they were selected; rows outside
// the list are left out.
std::vector<std::string> QueueOfRows(const TBatchTasks& tasks, const std::vector<int32_t>& rows);
// Every task's Unique, in list order.
std::vector<std::string> QueueOfAll(const TBatchTasks& tasks);

// --- The result tree.

// The lines a result view shows, from the root down: every node is listed,
// its lines follow it unless it is collapsed. The root itself is the first.
std::vector<const TSynopsis*> VisibleResultLines(const TSynopsis& root);

// The clipboard's text of a result's lines: joined with CR LF, every
// location's credentials shown as "***".
std::string ResultClipboardText(const std::vector<std::string>& lines);

// A line of a result as the view shows it: its HTML with any credentials
// of a location in it shown as "***".
std::string ResultLineCaption(std::string_view line);
