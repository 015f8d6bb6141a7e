#pragma once

// Batch tasks: named lists of actions that run unattended when the
// scheduler starts the program with "-Task" and the task's Unique, and the
// list of them that a ".Tasks" file holds (XML form, mode 0600: a task's
// mail settings name recipients).
//
// Stored form of TBatchTask (Define): "Enabled" Boolean, "Name", "Unique",
// "Job" Strings, "Check", "Reports", "Notify" Objects, then the group
// "ImportIntoNewStorages", "Reload", "SplitStorages", "ImportUsers",
// "ResolveIps" Objects, then "CsvImports" Object. Each trailing group is
// always written and read only when the next value is an object, so that
// older files load with those lists empty.
//
// One thread at a time (the main thread).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/tasks/TaskItems.h"
#include "reports/tasks/Tasks.h"

class TAdvSchedulerBinding;
class TAdvScheduledJob;
class TCheckTask;
class TEmailTask;
class TReportTasks;

// A Unique names a job, a crontab line or a result file only in this form:
// 16 hexadecimal digits.
bool IsTaskUnique(std::string_view unique);

class TBatchTask : public TTask {
  ADV_CLASS(TBatchTask, TTask)

  TBatchTask();

  std::string Name = "Default";
  std::string Unique;  // 16 upper-case hexadecimal digits
  std::string Job;     // the scheduled job's name

  TEmailTask& Notify() const { return *notify_; }
  TTaskImportIntoNewStorages& ImportIntoNewStorages() const { return *imports_; }
  TCheckTask& Check() const { return *check_; }    // kind 1: its storage names
  TCheckTask& Reload() const { return *reload_; }  // kind 2: its storage names
  TTaskSplitStorages& SplitStorages() const { return *splits_; }
  TReportTasks& Reports() const { return *reports_; }
  TTaskImportUsers& ImportUsers() const { return *users_; }
  TTaskResolveIPs& ResolveIps() const { return *resolves_; }
  TImportCsvTasks& CsvImports() const { return *csv_imports_; }

  // The shared scheduler connection (borrowed; may be none).
  TAdvSchedulerBinding* Scheduler() const { return scheduler_; }
  void SetScheduler(TAdvSchedulerBinding* scheduler) { scheduler_ = scheduler; }

  // The job the last Refresh had (borrowed; none when it could not be had):
  // its schedules change in place and reach the scheduler at Commit.
  TAdvScheduledJob* JobObject() const { return job_.get(); }
  // The job's state at the last Refresh (not stored).
  bool Scheduled() const { return scheduled_; }
  const std::string& StatusText() const { return status_text_; }
  const std::string& ScheduleText() const { return schedule_text_; }
  // "After logon" or "After startup" for those schedules, else the next
  // run's text.
  std::string GetNextRunText() const;

  // The number of actions the task holds (every item of every list, each
  // storage of Check and Reload).
  int32_t ActionCount() const;

  // Reads the job's state; Enabled is taken from a job the scheduler holds.
  // A job that cannot be had leaves the task not scheduled and "Unknown",
  // its Enabled as it was. Raises nothing.
  void Refresh();
  // Writes the job (enabled state, this program with -Task "Unique");
  // nothing when not scheduled. Raises EAdvScheduled.
  void Commit();
  // Deletes the job named Job; true when the scheduler deleted it.
  bool DeleteJob();

  // Deletes the empty places of the task's lists (an item stored without
  // its object); their number.
  int32_t DropEmptyItems();

  void Assign(const TAdvObject* source) override;
  // A part stored as nil is read as an empty part.
  void Define(TAdvFiler& filer) override;

 protected:
  ~TBatchTask() override;

 private:
  void ReadJobTexts();

  TRef<TEmailTask> notify_;
  TRef<TTaskImportIntoNewStorages> imports_;
  TRef<TCheckTask> check_;
  TRef<TCheckTask> reload_;
  TRef<TTaskSplitStorages> splits_;
  TRef<TReportTasks> reports_;
  TRef<TTaskImportUsers> users_;
  TRef<TTaskResolveIPs> resolves_;
  TRef<TImportCsvTasks> csv_imports_;

  TAdvSchedulerBinding* scheduler_ = nullptr;
  std::unique_ptr<TAdvScheduledJob> job_;
  bool scheduled_ = false;
  std::string status_text_ = "Unknown";
  std::string schedule_text_;
  std::string next_run_text_;
};

class TBatchTasks : public TTasks {
  ADV_CLASS(TBatchTasks, TTasks)

  TBatchTasks() = default;

  const TAdvClassInfo& ItemClass() const override { return TBatchTask::ClassInfo(); }
  TBatchTask* GetTask(int32_t index) const {
    return static_cast<TBatchTask*>(GetObject(index));
  }

  // A format pattern with one "%s" for the Unique.
  std::string JobNamePattern = "Vorlex [%s]";
  TAdvSchedulerBinding* Scheduler() const { return scheduler_; }
  void SetScheduler(TAdvSchedulerBinding* scheduler) {
    scheduler_ = scheduler;
    BindScheduler();
  }

  // Gives the task the list's scheduler.
  void Insert(int32_t index, TAdvObject* object) override;
  // Gives every task the list's scheduler.
  void BindScheduler();

  // The last task whose Unique equals `unique` ignoring case; -1.
  int32_t IndexOfUnique(std::string_view unique) const;
  bool ExistsUnique(std::string_view unique) const { return IndexOfUnique(unique) >= 0; }
  // The first such task (borrowed), or none.
  TBatchTask* FindByUnique(std::string_view unique) const;
  // Every task whose Name is `name` (case-sensitive): their indexes.
  std::vector<int32_t> IndexesOfName(std::string_view name) const;

  // The current local date-time's 8 bytes (least significant first) as 16
  // upper-case hexadecimal digits, taken again until no task has it.
  std::string NewUnique() const;
  // A new task "Default" with a new Unique and its job name; not added.
  TRef<TBatchTask> NewTask() const;

  // Adds a further reference to every task of `other` whose Unique is not
  // here yet.
  void MergeFrom(const TBatchTasks& other);
  // MergeFrom a list loaded from an XML file.
  void MergeFromFile(const std::string& file_name);

  void RefreshAll();
  // The last task's last report task was converted from an older version
  // when loading.
  bool HasUpgradedReports() const;

  void SortByName();
  void SortByStatus();
  void SortBySchedule();
  // Tasks with a readable next run first, earliest first; then by the texts.
  void SortByNextRun();

  void Assign(const TAdvObject* source) override;
  // The stored list, then its empty items refused, also after a failed
  // load: a task or an item of a task stored without its object is left
  // out and counted in RefusedItems.
  void Load(TAdvFiler& filer) override;
  // The number of empty items the last load (or merge from a file) left
  // out.
  int32_t RefusedItems() const { return refused_items_; }
  // XML, mode 0600; the scheduler is bound again after loading, also after
  // a failed load. Refused items are written to the program's log as a
  // warning naming the file.
  void SaveToFile(const std::string& file_name, uint32_t mode = kSecretDocumentMode) override;
  void LoadFromFile(const std::string& file_name) override;

 private:
  // Deletes the empty places of the list and of each task; their number.
  int32_t DropEmptyItems();
  void ReportRefusedItems(const std::string& file_name) const;

  TAdvSchedulerBinding* scheduler_ = nullptr;
  int32_t refused_items_ = 0;
};
