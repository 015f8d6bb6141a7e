#include "app/schedulers/CrontabBindings.h"

#include <utility>

namespace {

// One job of the table, as a batch task sees it.
class TCrontabScheduledJob final : public TAdvScheduledJob {
 public:
  explicit TCrontabScheduledJob(const std::string& name) { task_.Name = name; }

  TAdvScheduledTask& Task() { return task_; }
  void SetStored(bool stored) { stored_ = stored; }

  void ReloadTriggers() override { task_.LoadTriggers(); }
  bool Stored() const override { return stored_; }
  std::string StatusText() const override { return task_.GetStatusText(); }
  std::string ScheduleText() const override { return task_.GetScheduleText(); }
  std::string NextRunText() const override { return task_.GetNextRunText(); }
  bool Enabled() const override { return task_.GetEnabled(); }
  void SetEnabled(bool enabled) override { task_.SetEnabled(enabled); }
  void SetApplication(const std::string& path) override { task_.SetApplicationName(path); }
  void SetParameters(const std::string& parameters) override { task_.SetParameters(parameters); }
  void Save() override {
    task_.Save();
    stored_ = true;
  }
  TAdvScheduledTask* ScheduledTask() override { return &task_; }

 private:
  TAdvScheduledTask task_;
  bool stored_ = false;
};

}  // namespace

TCrontabSchedulerBinding::TCrontabSchedulerBinding(TCrontabCommand command,
                                                   std::string state_folder)
    : scheduler_(std::move(command), std::move(state_folder)) {}

std::unique_ptr<TAdvScheduledJob> TCrontabSchedulerBinding::Activate(const std::string& job) {
  auto found = std::make_unique<TCrontabScheduledJob>(job);
  if (scheduler_.Open(found->Task())) {
    found->SetStored(true);
    return found;
  }
  // A table that cannot be read may well hold the job: a new one in its
  // place would show a state the job does not have.
  if (!scheduler_.LastError().empty()) return nullptr;
  if (!scheduler_.Activate(found->Task())) return nullptr;
  return found;
}
