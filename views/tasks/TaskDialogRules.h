#pragma once

// The task dialog's rules without Qt: the name checks, the notification's
// recipients as one text, the deletion of action rows from their own lists,
// the storage re-chosen for an "Import new hits" or "Reload all hits" row,
// and the cells of an action row.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TBatchTask;
class TBatchTasks;
class TEmailTask;
class TStorageName;
class TStorageNames;
class TTaskAction;
class TTaskActions;

inline constexpr std::string_view kTaskNameEmptyMessage = "You need to enter a name.";
inline constexpr std::string_view kTaskNameTakenMessage = "The specified name already exists.";
inline constexpr std::string_view kTaskNoLoadersMessage =
    "Unable to locate any Loaders. Please check your Loader location path.\r\r"
    "This can be found in Tools | Options | Locations.";
// Shown while mail goes through the desktop's mail client (xdg-email), which
// opens its compose window for every message and needs a display.
inline constexpr std::string_view kTaskMapiWarning =
    "Note that sending results through the desktop's mail client (xdg-email) opens its compose "
    "window, where someone must send each message, and fails without a display: it is not "
    "recommended for use in scheduled tasks, which should send by SMTP.  Check your settings in "
    "Tools | Options | Email.";

// "" when `name` may be the task's; else why not: empty, or borne by another
// task of the list (compared ignoring case, unless it is the task's own
// name in another case).
std::string TaskNameProblem(const TBatchTasks& tasks, const TBatchTask& task, std::string_view name);

// The recipients as the edit shows them, and back (","-separated, pieces
// trimmed, empty ones left out).
std::string TaskNotifyText(const TEmailTask& notify);
void SetTaskNotifyText(TEmailTask& notify, std::string_view text);

// Removes the items of the rows (indexes into `actions`, in the order they
// were selected), from the last selected to the first, each from its own
// list: true when anything was removed.
bool DeleteTaskActions(TBatchTask& task, const TTaskActions& actions, const std::vector<int32_t>& rows);

// The "Check" or "Reload" names after `chosen` was picked in place of
// `current`: the old name leaves and the chosen one is added unless it is
// there already. True when the list changed.
bool ReplaceTaskStorage(TStorageNames& names, const TStorageName& current, std::string_view chosen);

// The row's cells: the kind's title, and its description (HTML), with any
// credentials a location carries taken out.
std::string TaskActionTitle(const TTaskAction& action);
std::string TaskActionDescription(const TTaskAction& action);
