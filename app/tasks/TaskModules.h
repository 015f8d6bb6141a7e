#pragma once

// TTaskModule: runs batch tasks, one by its Unique or every task of a queue
// in turn, through the storages, input and template modules; writes what
// happened into the result module's current result, mails it when the task
// asks for that, and saves it as the task's results file.
//
// Result lines use these styles: 0 item, 1, 2, 4 action headings, 6 the
// root, 7 error or notice, 8 missing loaders, 10 interruption, 14 running,
// 15 failed, 16 succeeded, 17 mail sent.
//
// Splits, imports of directory users and IP resolution are run by hooks that
// their parts of the program fill; an unfilled hook fails its items (style
// 15) with a notice, and the run goes on.
//
// The main thread only; the engines of the actions run on their workers.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "reports/tasks/Modules.h"

class TAdvStrings;
class TBatchTask;
class TBatchTasks;
class TCatalogue;
class TEmailSettings;
class TFilteredTask;
class TInputModule;
class TInputTask;
class TResultModule;
class TStoragesModule;
class TSynopsis;
class TTaskImportUser;
class TTaskResolveIP;
class TTaskSplitStorage;
class TTemplateModule;

class TTaskModule : public TModule {
  ADV_CLASS(TTaskModule, TModule)

  TTaskModule();

  // Uniques of the tasks to run, in order. Owned.
  TAdvStrings& Queue() const { return *queue_; }

  // Given by the application; borrowed.
  void SetTasks(TBatchTasks* tasks) { tasks_ = tasks; }
  void SetStoragesModule(TStoragesModule* module) { storages_module_ = module; }
  void SetInputModule(TInputModule* module) { input_module_ = module; }
  void SetTemplateModule(TTemplateModule* module) { template_module_ = module; }
  void SetResultModule(TResultModule* module) { result_module_ = module; }
  void SetCatalogue(TCatalogue* catalogue) { catalogue_ = catalogue; }
  void SetEmailSettings(const TEmailSettings* settings) { email_settings_ = settings; }
  // The program's title: the mail's subject and "Sent by".
  std::string SenderName;

  // What an IP resolution came to. NotRun: its storages held no address,
  // so nothing was resolved; the line keeps the running style and no time.
  enum class TResolveOutcome { NotRun, Failed, Succeeded };

  // The parts that run splits, users imports and IP resolutions: each gets
  // the item and its result line and answers whether it succeeded. Unset:
  // the item fails with a notice.
  std::function<bool(TTaskSplitStorage&, TSynopsis& line)> split_storage;
  std::function<bool(TTaskImportUser&, TSynopsis& line)> import_users;
  std::function<TResolveOutcome(TTaskResolveIP&, TSynopsis& line)> resolve_ips;
  // Sets or clears the application's departments-rebind flag around a
  // report. Unset: nothing.
  std::function<void(bool)> set_departments_rebind;

  // The module doing the current action; none between actions. A hook that
  // runs its item through a module of its own makes it current, so that
  // stop requests and progress reach it.
  TModule* CurrentModule() const { return current_; }
  void SetCurrentModule(TModule* module) { current_ = module; }

  // The base's, then the idle callback handed to the input and template
  // modules; "No tasks have been queued." (style 7) for an empty queue.
  void Reset() override;
  bool Ready() override;
  // Runs each queued task in turn, stopping early on a stop request; the
  // result of the last task run, false when none ran.
  virtual bool RunQueued();
  // The task of that Unique; false when there is none.
  virtual bool RunByUnique(const std::string& unique);
  // True when the task has at least one action.
  virtual bool RunTask(TBatchTask* task);
  // The base's, passed on to the current module.
  void Stop() override;
  double Progress() override;

 protected:
  ~TTaskModule() override;

 private:

  void RunActions(TBatchTask& task, TSynopsis& root);
  template <class Item>
  void RunItems(int32_t kind, const std::vector<Item*>& items, TSynopsis& root);
  bool RunItem(int32_t kind, TAdvObject* item, TSynopsis& line);
  bool ImportIntoNewStorage(TAdvObject* item);
  // Says under the item that the loader `name` is not installed; false.
  bool RefuseMissingLoader(const std::string& name);
  bool ImportStorage(int32_t kind, TAdvObject* item);
  bool GenerateReport(TAdvObject* item);
  void RunCsvImports(TBatchTask& task, TSynopsis& root);
  void RunResolutions(TBatchTask& task, TSynopsis& root);
  void Notify(TBatchTask& task, TSynopsis& root);
  void CloseAllStorages();
  void CallIdle();

  TRef<TAdvStrings> queue_;
  TRef<TInputTask> input_task_;
  TBatchTasks* tasks_ = nullptr;
  TStoragesModule* storages_module_ = nullptr;
  TInputModule* input_module_ = nullptr;
  TTemplateModule* template_module_ = nullptr;
  TResultModule* result_module_ = nullptr;
  TCatalogue* catalogue_ = nullptr;
  const TEmailSettings* email_settings_ = nullptr;
  TModule* current_ = nullptr;
};
