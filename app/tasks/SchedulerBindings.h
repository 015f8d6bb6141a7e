#pragma once

// What a batch task needs of the scheduler that starts it unattended: open,
// create, change and delete one scheduled job by name. The scheduler
// binding implements these; the batch tasks only call them.
//
// Errors of the binding raise EAdvScheduled (AdvExceptions.h).

#include <memory>
#include <string>

#include "foundation/objects/AdvExceptions.h"

class TAdvScheduledTask;

// One scheduled job.
class TAdvScheduledJob {
 public:
  virtual ~TAdvScheduledJob() = default;

  // Reads the job's triggers again from the scheduler.
  virtual void ReloadTriggers() = 0;
  // True when the scheduler holds the job: it was opened there, or saved
  // since it was made. A new job's state tells nothing of the task's.
  virtual bool Stored() const = 0;
  // The text of the job's status ("Unknown" when it has none).
  virtual std::string StatusText() const = 0;
  // The schedule as text ("Run at user logon", "Run at system startup", ...).
  virtual std::string ScheduleText() const = 0;
  // The next run as a local date-time text, "Never" when there is none.
  virtual std::string NextRunText() const = 0;
  virtual bool Enabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  // The program the job starts and its parameters.
  virtual void SetApplication(const std::string& path) = 0;
  virtual void SetParameters(const std::string& parameters) = 0;
  // Writes the job to the scheduler.
  virtual void Save() = 0;
  // The job with its triggers, for the windows that edit its schedules
  // (borrowed); none when the scheduler keeps no triggers of its own.
  virtual TAdvScheduledTask* ScheduledTask() { return nullptr; }
};

// The connection to the scheduler.
class TAdvSchedulerBinding {
 public:
  virtual ~TAdvSchedulerBinding() = default;

  virtual bool Connected() const = 0;
  // True when connected afterwards.
  virtual bool Connect() = 0;
  // The job of that name, or a new unsaved job of that name when the
  // scheduler has none; none when neither can be had. Raises nothing.
  virtual std::unique_ptr<TAdvScheduledJob> Activate(const std::string& job) = 0;
  // Deletes the job of that name; true when the scheduler deleted it.
  virtual bool Delete(const std::string& job) = 0;
};
