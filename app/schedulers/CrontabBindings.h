#pragma once

// The batch tasks' scheduler (SchedulerBindings.h) over the user's crontab:
// a job of a batch task is a job of TAdvScheduler (AdvSchedulers.h), read
// from the table when the task refreshes and written into it when the task
// commits.
//
// Connected when the crontab command is found. A job's status comes from
// the files the task runner keeps beside the task's result ("<Unique>.Lock"
// while it runs, "<Unique>.State" when it has run): the state folder is the
// results folder.
//
// The main thread only.

#include <memory>
#include <string>

#include "app/schedulers/AdvSchedulers.h"
#include "app/tasks/SchedulerBindings.h"

class TCrontabSchedulerBinding : public TAdvSchedulerBinding {
 public:
  explicit TCrontabSchedulerBinding(TCrontabCommand command = {}, std::string state_folder = {});

  bool Connected() const override { return scheduler_.Connected(); }
  bool Connect() override { return scheduler_.Connect(); }
  // The job as the table holds it, else a new one (unsaved) when the table
  // has none; none when not connected, the name is empty or the table
  // cannot be read (nothing is known of the job then).
  std::unique_ptr<TAdvScheduledJob> Activate(const std::string& job) override;
  bool Delete(const std::string& job) override { return scheduler_.Delete(job); }

  void SetStateFolder(std::string folder) { scheduler_.SetStateFolder(std::move(folder)); }
  TAdvScheduler& Scheduler() { return scheduler_; }
  const TAdvScheduler& Scheduler() const { return scheduler_; }

 private:
  TAdvScheduler scheduler_;
};
