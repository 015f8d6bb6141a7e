#pragma once

// The editors the task dialog opens for its actions, as functions, so that
// the dialog's rules do not depend on which window edits an item: each
// answers whether the user finished (the item then holds the result).
// ProgramTaskDialogEditors gives the program's windows over the running
// program's modules. Main thread only.

#include <functional>
#include <string>

class QWidget;
class TBatchTask;
class TBatchTasks;
class TImportCsvTask;
class TReportTask;
class TSqlHost;
class TStoragesModule;
class TTaskImportIntoNewStorage;
class TTaskImportUser;
class TTaskResolveIP;
class TTaskSplitStorage;

struct TTaskDialogEditors {
  // The loader engine knows at least one loader.
  std::function<bool()> loaders_known;
  // At least one storage is open.
  std::function<bool()> storages_open;
  // The import wizard in its new-storage form (a database import's when
  // `database`) on a new item (`adding`) or an item to change.
  std::function<bool(QWidget*, TTaskImportIntoNewStorage& item, bool database, bool adding)> import_into_new;
  // The server properties of a database import's first input.
  std::function<bool(QWidget*, TSqlHost& host)> sql_host;
  // The chosen storage's path; `current` when nothing was chosen.
  std::function<std::string(QWidget*, const std::string& current)> choose_storage;
  // The storage splitter in task mode.
  std::function<bool(QWidget*, const TBatchTask& task, TTaskSplitStorage& item, bool adding)> split;
  // The settings' "Last Report", which a new report item starts from; none.
  std::function<const TReportTask*()> last_report;
  // The report wizard in its batch-task form.
  std::function<bool(QWidget*, const TBatchTask& task, TReportTask& item, bool adding)> report;
  // The Import Windows Users wizard for a task item.
  std::function<bool(QWidget*, TTaskImportUser& item, bool adding)> users;
  // The IP resolution's alias and storages.
  std::function<bool(QWidget*, const TBatchTasks& tasks, const TBatchTask& task, TTaskResolveIP& item)>
      resolve_ips;
  // The CSV import's alias and file.
  std::function<bool(QWidget*, TImportCsvTask& item)> csv_import;
};

TTaskDialogEditors ProgramTaskDialogEditors();

// Two of them on their own, for a host that opens one directly: the import
// wizard in its new-storage form, and the report wizard in its batch form
// (on a copy of the item, which takes the copy on Finish). The storages
// module is the running program's unless given.
bool EditTaskImportIntoNew(QWidget* parent, TTaskImportIntoNewStorage& item, bool database, bool adding,
                           TStoragesModule* storages = nullptr);
bool EditTaskReport(QWidget* parent, const TBatchTask& task, TReportTask& item, bool adding);
