#pragma once

// The scheduled jobs of batch tasks, kept as lines of the user's crontab
// (CrontabBlocks.h, CronTriggerLines.h). The classes keep the surface of a
// job scheduler: a connection (TAdvScheduler), a job (TAdvScheduledTask)
// with its triggers (TAdvScheduledTaskTriggers, TAdvScheduledTaskTrigger).
//
// A job is read from the table when it is opened and changed in memory by
// its setters and its triggers' Commit; Save writes it into a freshly read
// table, replacing the job of the same name and keeping every other byte.
// Nothing is written when the table cannot be read whole.
//
// Connected: the crontab command is found. Account: cron runs a line as the
// table's owner, so a job has no account of its own (HasAccount is false) and
// a password is never stored. Logon triggers become an XDG autostart entry;
// idle triggers have no equivalent and never fire.
//
// Status comes from the files the task runner keeps in the state folder:
// "<Unique>.Lock" (locked while a run goes on) and "<Unique>.State" (written
// when a run ends); without either the status is unknown.
//
// Objects of one scheduler are used from one thread.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/schedulers/CronTriggerLines.h"
#include "app/schedulers/CrontabStores.h"
#include "app/schedulers/TaskTriggerRecords.h"
#include "foundation/objects/AdvExceptions.h"
#include "foundation/support/AdvDates.h"

// Failures raise EAdvScheduled (foundation/objects/AdvExceptions.h).

// Job status, index into kScheduledStatusTexts; kStatusUnknown when neither
// the job nor the runner's files tell.
inline constexpr int kStatusReady = 0;
inline constexpr int kStatusRunning = 1;
inline constexpr int kStatusDisabled = 2;
inline constexpr int kStatusHasNotRun = 3;
inline constexpr int kStatusNoValidTriggers = 7;
inline constexpr int kStatusUnknown = -1;
inline constexpr std::array<std::string_view, 12> kScheduledStatusTexts = {
    "Ready",         "Running",    "Disabled",          "Has not run",
    "No more runs",  "Not scheduled", "Terminated",     "No valid triggers",
    "No valid events", "Trigger not found", "Not ready", "Not running"};
// The text of a status; "Unknown" for any index outside the table.
std::string ScheduledStatusText(int status);

// Job flags as a set of 11 members: member i is bit i of the set and stands
// for the work-item bit kScheduledFlagBits[i].
using TAdvScheduledFlags = uint16_t;
inline constexpr std::array<uint32_t, 11> kScheduledFlagBits = {1,    2,  4,   512, 8192, 16,
                                                                32,   2048, 64, 128, 1024};
inline constexpr int kFlagDisabled = 2;         // the member for the disabled bit
inline constexpr uint32_t kJobDisabledBit = 4;  // that work-item bit
TAdvScheduledFlags ScheduledFlagsOfBits(uint32_t bits);
uint32_t ScheduledBitsOfFlags(TAdvScheduledFlags flags, uint32_t other_bits);

// The Unique a job's parameters name: the word after "-Task", its double
// quotes taken off; empty unless it is 16 hex digits.
std::string UniqueOfParameters(std::string_view parameters);

// The week-of-month names, index 0 ... 4 for the stored values 1 ... 5.
inline constexpr std::array<std::string_view, 5> kWeekOfMonthTexts = {"First", "Second", "Third",
                                                                       "Fourth", "Last"};

class TAdvScheduledTask;

class TAdvScheduler {
 public:
  // Connects at once (Connect). `state_folder` holds the runner's files.
  explicit TAdvScheduler(TCrontabCommand command = {}, std::string state_folder = {});
  ~TAdvScheduler() { Disconnect(); }
  TAdvScheduler(const TAdvScheduler&) = delete;
  TAdvScheduler& operator=(const TAdvScheduler&) = delete;

  // Connected when the crontab command is found; never raises.
  bool Connect();
  void Disconnect() { connected_ = false; }
  bool Connected() const { return connected_; }

  // Removes the job's lines from the table (and its autostart entry). True
  // when connected, the name is not empty, the job was there and the table
  // was written.
  bool Delete(const std::string& job_name);
  // Open, else a new job of the task's Name, unsaved; false when not
  // connected or the name is empty.
  bool Activate(TAdvScheduledTask& task);
  // Binds the task to the job of its Name; false when not connected, the
  // name is empty, the table cannot be read or has no such job.
  bool Open(TAdvScheduledTask& task);
  // The program's block of the table, for showing; empty when none or when
  // the table cannot be read.
  std::string GetTasksFolder() const;

  // Whether trigger `index` of the job that runs the task `unique` counts
  // for a start at `now` (TriggerIsDueOn), the job being enabled. A table
  // that cannot be read counts as due: cron started the line, so it is
  // there. A job or trigger that is gone does not.
  bool TriggerIsDue(const std::string& unique, int index, TDateTime now) const;

  const TCrontabStore& Store() const { return store_; }
  const std::string& StateFolder() const { return state_folder_; }
  void SetStateFolder(std::string folder) { state_folder_ = std::move(folder); }
  // The last failure's reason ("" when none; Open clears it first, so after
  // a failed Open it tells an unreadable table from a missing job).
  const std::string& LastError() const { return last_error_; }

 private:
  friend class TAdvScheduledTask;
  TCrontabStore store_;
  std::string state_folder_;
  bool connected_ = false;
  mutable std::string last_error_;
};

class TAdvScheduledTaskTrigger;

class TAdvScheduledTaskTriggers {
 public:
  explicit TAdvScheduledTaskTriggers(TAdvScheduledTask& task) : task_(task) {}

  // A new trigger (kind once, today at this minute) at the end; its index.
  // Raises ("Add", "Unable to add a new trigger.") when the task is not bound.
  int Add();
  void Delete(int index);
  TAdvScheduledTaskTrigger& GetTrigger(int index);
  int Count() const { return static_cast<int>(items_.size()); }
  void Clear() { items_.clear(); }

 private:
  friend class TAdvScheduledTask;
  TAdvScheduledTask& task_;
  std::vector<std::unique_ptr<TAdvScheduledTaskTrigger>> items_;
};

class TAdvScheduledTask {
 public:
  TAdvScheduledTask() = default;
  TAdvScheduledTask(const TAdvScheduledTask&) = delete;
  TAdvScheduledTask& operator=(const TAdvScheduledTask&) = delete;

  std::string Name;
  TAdvScheduledTaskTriggers Triggers{*this};

  bool Bound() const { return scheduler_ != nullptr; }
  // Copies the binding, the name and the other job's flags.
  void Assign(const TAdvScheduledTask& other);

  // Writes the job: its lines are made from its triggers; a job whose
  // parameters do not name a Unique of 16 hex digits gets no lines. Raises
  // ("Save", reason) when unbound or the table cannot be read or written.
  void Save();
  void LoadTriggers();

  void SetApplicationName(const std::string& text);
  void SetParameters(const std::string& text);
  const std::string& ApplicationName() const { return job_.program; }
  const std::string& Parameters() const { return job_.parameters; }
  // The Unique in the parameters (-Task "X"), when it is 16 hex digits.
  std::string Unique() const;

  std::string GetAccount() const;
  // Cron runs the job as the table's owner: nothing is kept.
  void SetAccount(const std::string& account, const std::string& password);
  bool HasAccount() const { return false; }

  // Raises ("GetStatus", "Unable to get the status of the task.") when unbound.
  int GetStatus() const;
  std::string GetStatusText() const { return ScheduledStatusText(GetStatus()); }
  std::string GetScheduleText() const;
  std::string GetNextRunText() const { return GetNextRunText(DateNow()); }
  std::string GetNextRunText(TDateTime now) const;

  TAdvScheduledFlags GetFlags() const;
  void SetFlags(TAdvScheduledFlags flags);
  bool GetEnabled() const;
  void SetEnabled(bool enabled);

 private:
  friend class TAdvScheduler;
  friend class TAdvScheduledTaskTriggers;
  friend class TAdvScheduledTaskTrigger;
  void Bind(TAdvScheduler* scheduler, TCrontabJob job);
  void SyncAutostart(const TCronCommand& command) const;

  TAdvScheduler* scheduler_ = nullptr;  // borrowed; outlives the task's use
  TCrontabJob job_;
};

class TAdvScheduledTaskTrigger {
 public:
  TAdvScheduledTaskTrigger(TAdvScheduledTask& task, int index) : task_(task), index_(index) {}

  // Reads the record from the job; raises ("Restore", "Unable to get trigger data.").
  void Restore();
  // Clears the record's flags (enabled, no end date) and writes it into the
  // job; raises ("Commit", "Unable to set trigger data.").
  void Commit();

  TTaskTriggerRecord& Record() { return record_; }
  const TTaskTriggerRecord& Record() const { return record_; }
  int Index() const { return index_; }

  bool GetEnabled() const { return (record_.flags & kTriggerDisabled) == 0; }
  int GetKind() const;
  void SetKind(int kind);
  std::string GetText() const;

  std::array<bool, 7> GetDaysOfWeek() const;
  void SetDaysOfWeek(const std::array<bool, 7>& days);
  int GetDayOfWeek() const;
  void SetDayOfWeek(int day);
  std::array<bool, 12> GetMonths() const;
  void SetMonths(const std::array<bool, 12>& months);
  int GetWeekOfMonth() const;
  void SetWeekOfMonth(int index);
  int GetDayOfMonth() const;
  void SetDayOfMonth(int day);
  TDateTime GetStart() const;
  void SetStart(TDateTime start);

 private:
  friend class TAdvScheduledTaskTriggers;
  // The union offset of the day-of-week mask; raises for other kinds.
  std::size_t DaysOffset() const;
  std::size_t MonthsOffset() const;

  TAdvScheduledTask& task_;
  int index_;
  TTaskTriggerRecord record_;
};
