/*
 * Keeps scheduled tasks as jobs of a crontab table that is read and written whole through the
 * store. A task works on its own copy of a job: Open or Activate binds it to the scheduler, the
 * setters change that copy, and Save reads the table afresh, puts the job in by name and writes it
 * back. The unique text after "-Task" in the job's parameters links the job to its autostart
 * entry, its lock and state files and the check whether a trigger is due. Failures in Save raise
 * EAdvScheduled, while the scheduler's Open and Delete return false.
 */
#include "app/schedulers/AdvSchedulers.h"

#include <algorithm>

#include "app/schedulers/CronTriggerLines.h"
#include "app/schedulers/TriggerSchedules.h"
#include "foundation/support/AdvFolders.h"
#include "platform/FileLocks.h"
#include "platform/Files.h"
#include "platform/Users.h"

namespace {

[[noreturn]] void RaiseScheduled(const char* method, const std::string& message) {
  throw EAdvScheduled(method, message);
}

// ASCII letters compare without regard to case, since subtracting 32 turns 'a' (97) into 'A' (65);
// other bytes must be equal.
bool SameUnique(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return (x >= 'a' && x <= 'z' ? x - 32 : x) == (y >= 'a' && y <= 'z' ? y - 32 : y);
         });
}

// Writes `text` as the whole file `path`; false on any failure.
bool WriteWholeFile(const std::string& path, const std::string& text) {
  const platform::FileHandle file =
      platform::OpenFile(path, platform::FileAccess::Write, platform::FileCreation::CreateAlways);
  if (file == platform::kInvalidFile) return false;
  const bool written = platform::WriteFile(file, text.data(), text.size());
  // The close stands first so that it also runs after a failed write; a failed close counts as a
  // failure too.
  return platform::CloseFile(file) && written;
}

// An empty result means that there is no file to look for, and the caller tests for it. Text that
// IsTaskUniqueText refuses never becomes part of a path.
std::string StateFileOf(const std::string& folder, const std::string& unique,
                        const char* extension) {
  if (folder.empty() || !IsTaskUniqueText(unique)) return "";
  return folder + (folder.back() == '/' ? "" : "/") + unique + extension;
}

}  // namespace

// Reads from the first "-Task", past any blanks, up to the closing quote or the next blank: -Task
// "U" -x and -TaskU both give U if IsTaskUniqueText accepts it. With no closing quote the whole
// rest is taken. Empty means that the parameters name no task.
std::string UniqueOfParameters(std::string_view parameters) {
  const std::size_t at = parameters.find("-Task");
  if (at == std::string_view::npos) return "";
  std::string_view rest = parameters.substr(at + 5);
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  if (!rest.empty() && rest.front() == '"') {
    rest.remove_prefix(1);
    rest = rest.substr(0, rest.find('"'));
  } else {
    rest = rest.substr(0, rest.find(' '));
  }
  return IsTaskUniqueText(rest) ? std::string(rest) : "";
}

std::string ScheduledStatusText(int status) {
  if (status < 0 || status >= static_cast<int>(kScheduledStatusTexts.size())) return "Unknown";
  return std::string(kScheduledStatusTexts[status]);
}

// Bit i of the result stands for entry i of kScheduledFlagBits, so the order of that table fixes
// the meaning of the flags.
TAdvScheduledFlags ScheduledFlagsOfBits(uint32_t bits) {
  TAdvScheduledFlags flags = 0;
  for (std::size_t i = 0; i < kScheduledFlagBits.size(); ++i)
    if ((bits & kScheduledFlagBits[i]) != 0) flags |= static_cast<TAdvScheduledFlags>(1u << i);
  return flags;
}

// Flags 5 (binary 101) set the bits of entries 0 and 2 and clear those of the other entries. Bits
// that the table doesn't list pass through from other_bits, which is how SetFlags keeps them.
uint32_t ScheduledBitsOfFlags(TAdvScheduledFlags flags, uint32_t other_bits) {
  uint32_t bits = other_bits;
  for (std::size_t i = 0; i < kScheduledFlagBits.size(); ++i) {
    if ((flags >> i) & 1) bits |= kScheduledFlagBits[i];
    else bits &= ~kScheduledFlagBits[i];
  }
  return bits;
}

// ---- TAdvScheduler ------------------------------------------------------------

TAdvScheduler::TAdvScheduler(TCrontabCommand command, std::string state_folder)
    : store_(std::move(command)), state_folder_(std::move(state_folder)) {
  Connect();
}

bool TAdvScheduler::Connect() {
  // Once the store was located the answer is kept; after a failure the next call tries again.
  if (!connected_) connected_ = !store_.Locate().empty();
  return connected_;
}

bool TAdvScheduler::Delete(const std::string& job_name) {
  if (!connected_ || job_name.empty()) return false;
  TCrontabTable table;
  if (!store_.Read(table, last_error_)) return false;
  const auto found = std::find_if(table.jobs.begin(), table.jobs.end(),
                                  [&](const TCrontabJob& job) { return job.name == job_name; });
  if (found == table.jobs.end()) return false;
  // Taken before the erase, which makes `found` invalid. The autostart entry is removed after the
  // table was written, so a failed write leaves both the job and its entry in place.
  const std::string unique = UniqueOfParameters(found->parameters);
  table.jobs.erase(found);
  if (!store_.Write(table, last_error_)) return false;
  if (!unique.empty()) platform::RemoveFile(AutostartEntryName(unique));
  return true;
}

bool TAdvScheduler::Open(TAdvScheduledTask& task) {
  last_error_.clear();
  // The task is emptied before anything can fail, so after a false result it holds no job from an
  // earlier Open.
  task.scheduler_ = nullptr;
  task.job_ = TCrontabJob();
  task.Triggers.Clear();
  if (!connected_ || task.Name.empty()) return false;
  TCrontabTable table;
  if (!store_.Read(table, last_error_)) return false;
  const TCrontabJob* job = table.Find(task.Name);
  if (!job) return false;
  task.Bind(this, *job);
  return true;
}

bool TAdvScheduler::Activate(TAdvScheduledTask& task) {
  if (!connected_ || task.Name.empty()) return false;
  if (Open(task)) return true;
  // Open has already reset the task. The new job lives in the task alone until Save writes it to
  // the table.
  TCrontabJob job;
  job.name = task.Name;
  task.Bind(this, std::move(job));
  return true;
}

// Gives the table's jobs as crontab text, not a folder path; empty when not connected or when the
// table cannot be read.
std::string TAdvScheduler::GetTasksFolder() const {
  TCrontabTable table;
  if (!connected_ || !store_.Read(table, last_error_)) return "";
  return RenderCrontabBlock(table);
}

// The first job with this unique text decides. An unreadable table answers true, so a read failure
// doesn't hold back a run; an unknown job, a disabled one or an index outside its triggers answers
// false.
bool TAdvScheduler::TriggerIsDue(const std::string& unique, int index, TDateTime now) const {
  TCrontabTable table;
  if (!store_.Read(table, last_error_)) return true;
  for (const TCrontabJob& job : table.jobs) {
    if (!SameUnique(UniqueOfParameters(job.parameters), unique)) continue;
    if ((job.flags & kJobDisabledBit) != 0 || index < 0 ||
        index >= static_cast<int>(job.triggers.size()))
      return false;
    return TriggerIsDueOn(job.triggers[index].record, now);
  }
  return false;
}

// ---- TAdvScheduledTask ------------------------------------------------------------

void TAdvScheduledTask::Bind(TAdvScheduler* scheduler, TCrontabJob job) {
  scheduler_ = scheduler;
  job_ = std::move(job);
  // The trigger objects were made for positions in the previous job; LoadTriggers builds new ones.
  Triggers.Clear();
}

void TAdvScheduledTask::Assign(const TAdvScheduledTask& other) {
  Name = other.Name;
  scheduler_ = other.scheduler_;
  // From an unbound task just the name and the scheduler pointer are taken, and job_ keeps its
  // earlier contents.
  if (other.Bound()) job_ = other.job_;
  Triggers.Clear();
}

std::string TAdvScheduledTask::Unique() const { return UniqueOfParameters(job_.parameters); }

void TAdvScheduledTask::SetApplicationName(const std::string& text) { job_.program = text; }
void TAdvScheduledTask::SetParameters(const std::string& text) { job_.parameters = text; }

std::string TAdvScheduledTask::GetAccount() const { return platform::UserName(); }

// Ignored, as GetAccount reports the platform's user name whatever is set here.
void TAdvScheduledTask::SetAccount(const std::string&, const std::string&) {}

void TAdvScheduledTask::Save() {
  if (!Bound()) RaiseScheduled("Save", "Unable to save the task.");
  const TCronCommand command{job_.program, Unique(), CronLineEnvironment()};
  const bool enabled = (job_.flags & kJobDisabledBit) == 0;
  job_.name = Name.empty() ? job_.name : Name;
  for (std::size_t i = 0; i < job_.triggers.size(); ++i) {
    TCrontabTrigger& trigger = job_.triggers[i];
    // Renumbered by position, because TriggerIsDue uses the index to pick from the job's triggers.
    trigger.index = static_cast<int>(i);
    // A disabled job marks just this copy as disabled for its line. The trigger's own flag stays
    // as it was and counts again once the job is enabled.
    TTaskTriggerRecord shown = trigger.record;
    if (!enabled) shown.flags |= kTriggerDisabled;
    trigger.line = CronTriggerLine(shown, trigger.index, command);
  }
  TCrontabTable table;
  std::string error;
  // Read again here, so that changes made to other jobs since Open are not overwritten with old
  // contents.
  if (!scheduler_->store_.Read(table, error)) RaiseScheduled("Save", error);
  if (TCrontabJob* same = table.Find(job_.name)) *same = job_;
  else table.jobs.push_back(job_);
  if (!scheduler_->store_.Write(table, error)) RaiseScheduled("Save", error);
  // Comes after the table is written: if the entry then fails, Save raises although the crontab
  // already holds the job.
  SyncAutostart(command);
}

// One autostart entry per job, for its first enabled logon trigger while the
// job is enabled; none otherwise.
void TAdvScheduledTask::SyncAutostart(const TCronCommand& command) const {
  if (!IsTaskUniqueText(command.unique)) return;
  const std::string entry = AutostartEntryName(command.unique);
  const bool enabled = (job_.flags & kJobDisabledBit) == 0;
  // The first trigger that qualifies writes the entry and returns, so the removal after the loop
  // runs when none does and clears an entry left by an earlier Save.
  for (const TCrontabTrigger& trigger : job_.triggers) {
    if (!enabled || trigger.record.kind != static_cast<uint32_t>(TTriggerKind::Logon) ||
        (trigger.record.flags & kTriggerDisabled) != 0)
      continue;
    FolderForce(entry.substr(0, entry.rfind('/')));
    if (!WriteWholeFile(entry, AutostartEntryText(trigger.index, command)))
      RaiseScheduled("Save", "Unable to write the autostart entry " + entry + ".");
    return;
  }
  platform::RemoveFile(entry);
}

void TAdvScheduledTask::LoadTriggers() {
  Triggers.Clear();
  for (std::size_t i = 0; i < job_.triggers.size(); ++i)
    Triggers.items_.push_back(
        std::make_unique<TAdvScheduledTaskTrigger>(*this, static_cast<int>(i)));
}

// The first match wins: a held lock means running even for a disabled job, then come disabled and
// no valid trigger, and at last the state file's presence tells ready from unknown.
int TAdvScheduledTask::GetStatus() const {
  if (!Bound()) RaiseScheduled("GetStatus", "Unable to get the status of the task.");
  const std::string unique = Unique();
  const std::string& folder = scheduler_->state_folder_;
  const std::string lock = StateFileOf(folder, unique, ".Lock");
  if (!lock.empty() && platform::FileLockIsHeld(lock)) return kStatusRunning;
  if ((job_.flags & kJobDisabledBit) != 0) return kStatusDisabled;
  // A logon trigger counts without any cron times, since it starts through the autostart entry.
  const bool any_valid = std::any_of(job_.triggers.begin(), job_.triggers.end(), [](const auto& t) {
    return !CronTimes(t.record).empty() || t.record.kind == static_cast<uint32_t>(TTriggerKind::Logon);
  });
  if (!any_valid) return kStatusNoValidTriggers;
  const std::string state = StateFileOf(folder, unique, ".State");
  if (!state.empty() && platform::FileIsPresent(state)) return kStatusReady;
  return kStatusUnknown;
}

std::string TAdvScheduledTask::GetScheduleText() const {
  if (job_.triggers.size() >= 2) return std::to_string(job_.triggers.size()) + " scheduled times";
  if (job_.triggers.size() == 1) return TriggerText(job_.triggers[0].record);
  return "";
}

// The earliest next run among the triggers. "Never" also stands for an unbound or disabled task
// and for triggers that yield no time.
std::string TAdvScheduledTask::GetNextRunText(TDateTime now) const {
  if (!GetEnabled()) return "Never";
  std::optional<TDateTime> next;
  for (const TCrontabTrigger& trigger : job_.triggers) {
    const auto at = NextTriggerRun(trigger.record, now);
    if (at && (!next || *at < *next)) next = at;
  }
  if (!next) return "Never";
  return DateFormatShort(*next) + " " + TimeFormatLong(*next);
}

TAdvScheduledFlags TAdvScheduledTask::GetFlags() const {
  if (!Bound()) RaiseScheduled("GetFlags", "Unable to get the flags.");
  return ScheduledFlagsOfBits(job_.flags);
}

void TAdvScheduledTask::SetFlags(TAdvScheduledFlags flags) {
  if (!Bound()) RaiseScheduled("SetFlags", "Unable to set the flags.");
  job_.flags = ScheduledBitsOfFlags(flags, job_.flags);
}

// An unbound task counts as not enabled here, whereas SetEnabled raises for it.
bool TAdvScheduledTask::GetEnabled() const {
  return Bound() && (job_.flags & kJobDisabledBit) == 0;
}

// Changes the bound copy; the cron lines and the autostart entry follow at the next Save.
void TAdvScheduledTask::SetEnabled(bool enabled) {
  if (!Bound()) RaiseScheduled("SetEnabled", "Unable to change the enabled state of the task.");
  if (enabled) job_.flags &= ~kJobDisabledBit;
  else job_.flags |= kJobDisabledBit;
}
