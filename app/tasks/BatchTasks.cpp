/*
 * Keeps batch tasks in step with their scheduler jobs, and loads, merges, sorts and saves the list
 * of them. Refresh must come before Commit: it fetches the job and takes its state in, and Commit
 * then writes the task's Enabled and command line out through that same job. The list lends one
 * scheduler pointer to its tasks, so it binds them again after an assign or a load from a file.
 * Loading removes empty places first, because the loops over the list use each task without a null
 * check.
 */
#include "app/tasks/BatchTasks.h"

#include <cstring>
#include <thread>
#include <vector>

#include "app/tasks/SchedulerBindings.h"
#include "app/tasks/TaskFilers.h"
#include "foundation/collections/EmptyPlaces.h"
#include "foundation/documents/AdvXMLFilers.h"
#include "foundation/objects/AsciiCase.h"
#include "foundation/support/AdvDates.h"
#include "foundation/support/AdvFormats.h"
#include "foundation/support/DateTimeFormats.h"
#include "foundation/support/AdvStrings.h"
#include "model/ModelContext.h"
#include "model/storage/StorageNames.h"
#include "platform/Programs.h"
#include "reports/tasks/InputTasks.h"
#include "reports/tasks/PublishTasks.h"
#include "reports/tasks/ReportTasks.h"

namespace {

// Case-insensitive (ASCII) order of two texts.
int32_t CompareTaskTexts(std::string_view a, std::string_view b) {
  // Only the common length is compared byte by byte; when that part is equal the shorter text
  // comes first, so "Log" sorts before "logs".
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Taken as unsigned so that bytes from 0x80 up sort after ASCII whether or not plain char is
    // signed.
    const auto ca = static_cast<unsigned char>(AsciiLower(a[i]));
    const auto cb = static_cast<unsigned char>(AsciiLower(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// The cast is unchecked, so the comparers built on it suit only lists whose items are all
// TBatchTask.
const TBatchTask& AsBatchTask(const TAdvObject* object) {
  return *static_cast<const TBatchTask*>(object);
}

int32_t CompareTaskNames(const TAdvObject* a, const TAdvObject* b) {
  return CompareTaskTexts(AsBatchTask(a).Name, AsBatchTask(b).Name);
}

// A part of a task stored as nil becomes an empty part, so that the task
// always has each of them.
template <class Part>
void EnsureTaskPart(TRef<Part>& part) {
  if (!part) part = MakeRef<Part>();
}

}  // namespace

// Sixteen digits are two for each of the 8 bytes NewUnique encodes. Lower-case digits pass as
// well, which fits the lookups, as they ignore case.
bool IsTaskUnique(std::string_view unique) {
  if (unique.size() != 16) return false;
  for (char c : unique) {
    const bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    if (!hex) return false;
  }
  return true;
}

// Each part exists from the start, since the accessors, Assign and ActionCount dereference them
// without a check.
TBatchTask::TBatchTask()
    : notify_(new TEmailTask()), imports_(new TTaskImportIntoNewStorages()),
      check_(new TCheckTask()), reload_(new TCheckTask()), splits_(new TTaskSplitStorages()),
      reports_(new TReportTasks()), users_(new TTaskImportUsers()),
      resolves_(new TTaskResolveIPs()), csv_imports_(new TImportCsvTasks()) {}

TBatchTask::~TBatchTask() = default;

std::string TBatchTask::GetNextRunText() const {
  // The schedule texts are matched exactly, case included; a schedule worded in another way falls
  // through to the job's own next run text.
  if (schedule_text_ == "Run at user logon") return "After logon";
  if (schedule_text_ == "Run at system startup") return "After startup";
  return next_run_text_;
}

int32_t TBatchTask::ActionCount() const {
  // The mail settings in notify_ are not an action and are left out of the sum.
  return imports_->Count() + check_->StorageNames().Count() + reload_->StorageNames().Count() +
         splits_->Count() + reports_->Count() + users_->Count() + resolves_->Count() +
         csv_imports_->Count();
}

void TBatchTask::ReadJobTexts() {
  status_text_ = job_->StatusText();
  schedule_text_ = job_->ScheduleText();
  next_run_text_ = job_->NextRunText();
}

void TBatchTask::Refresh() {
  // The old job and flag go first, so that a missing scheduler, a refused connection or an
  // unusable Unique all end in the not scheduled branch below.
  job_.reset();
  scheduled_ = false;
  if (scheduler_ != nullptr) {
    try {
      const bool connected = scheduler_->Connected() || scheduler_->Connect();
      // A Unique of any other form never names a job.
      if (connected && IsTaskUnique(Unique)) job_ = scheduler_->Activate(Job);
      if (job_) {
        job_->ReloadTriggers();
        ReadJobTexts();
        // Only a job the scheduler holds mirrors the task; a new one gets
        // the task's Enabled at the next Commit.
        if (job_->Stored()) SetEnabled(job_->Enabled());
        // Set only after the triggers and texts were read, so a failure among them cannot leave
        // the task marked as scheduled.
        scheduled_ = true;
      }
    } catch (const EAdvanced&) {
      // A job that cannot be read counts as not scheduled.
      job_.reset();
      scheduled_ = false;
    }
  }
  if (!scheduled_) {
    // Without a job the stored Enabled is all there is: it stays, so that a
    // scheduler that is missing for a while loses nothing of the user's.
    status_text_ = "Unknown";
    schedule_text_.clear();
    next_run_text_.clear();
  }
}

void TBatchTask::Commit() {
  // Both are tested because Assign copies scheduled_ but not job_: a copied task can say it is
  // scheduled while it has no job to write.
  if (!scheduled_ || !job_) return;
  // The Unique goes into the job's command line: only the checked form.
  if (!IsTaskUnique(Unique)) Error("Commit", "The task's id is not valid.");
  // Read before the save too, so that the texts already match schedules edited in place if a later
  // step raises.
  ReadJobTexts();
  job_->SetEnabled(Enabled());
  job_->SetApplication(platform::RunningProgramPath());
  job_->SetParameters("-Task \"" + Unique + "\"");
  job_->Save();
  // Read again because saving can change what the job reports.
  ReadJobTexts();
}

// Without a scheduler the answer is false. job_ and scheduled_ keep their values here; the next
// Refresh renews them.
bool TBatchTask::DeleteJob() { return scheduler_ != nullptr && scheduler_->Delete(Job); }

// The parts are copied item by item into this task's own objects rather than shared. The scheduler
// pointer and the job stay as they were in the target.
void TBatchTask::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = static_cast<const TBatchTask*>(source);
  Name = other->Name;
  Unique = other->Unique;
  Job = other->Job;
  notify_->Assign(other->notify_.get());
  imports_->Assign(other->imports_.get());
  check_->Assign(other->check_.get());
  reload_->Assign(other->reload_.get());
  splits_->Assign(other->splits_.get());
  reports_->Assign(other->reports_.get());
  users_->Assign(other->users_.get());
  resolves_->Assign(other->resolves_.get());
  csv_imports_->Assign(other->csv_imports_.get());
  status_text_ = other->status_text_;
  schedule_text_ = other->schedule_text_;
  next_run_text_ = other->next_run_text_;
  scheduled_ = other->scheduled_;
}

// The order of the fields is the stored format and differs from the order of the members, so a new
// field can only go at the end, in a group of its own behind a TaskValueFollows test.
void TBatchTask::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Name").DefineString(Name);
  filer.Field("Unique").DefineString(Unique);
  filer.Field("Job").DefineString(Job);
  filer.Field("Check").DefineObject(check_);
  // Must follow the read directly, as DefineObject can leave the reference nil and later code
  // dereferences it.
  EnsureTaskPart(check_);
  filer.Field("Reports").DefineObject(reports_);
  EnsureTaskPart(reports_);
  filer.Field("Notify").DefineObject(notify_);
  EnsureTaskPart(notify_);
  // When no object follows, the group is skipped and these lists keep what they held, which for a
  // newly made task is empty.
  if (TaskValueFollows(filer, TAdvFilerType::Object)) {
    filer.Field("ImportIntoNewStorages").DefineObject(imports_);
    EnsureTaskPart(imports_);
    filer.Field("Reload").DefineObject(reload_);
    EnsureTaskPart(reload_);
    filer.Field("SplitStorages").DefineObject(splits_);
    EnsureTaskPart(splits_);
    filer.Field("ImportUsers").DefineObject(users_);
    EnsureTaskPart(users_);
    filer.Field("ResolveIps").DefineObject(resolves_);
    EnsureTaskPart(resolves_);
  }
  if (TaskValueFollows(filer, TAdvFilerType::Object)) {
    filer.Field("CsvImports").DefineObject(csv_imports_);
    EnsureTaskPart(csv_imports_);
  }
}

int32_t TBatchTask::DropEmptyItems() {
  return DropEmptyPlaces(*imports_) + DropEmptyPlaces(check_->StorageNames()) +
         DropEmptyPlaces(reload_->StorageNames()) + DropEmptyPlaces(*splits_) +
         DropEmptyPlaces(*reports_) + DropEmptyPlaces(*users_) +
         DropEmptyPlaces(*resolves_) + DropEmptyPlaces(*csv_imports_);
}

void TBatchTasks::Insert(int32_t index, TAdvObject* object) {
  inherited::Insert(index, object);
  // Runs after the inherited insert, because only then does GetTask(index) find the new task.
  GetTask(index)->SetScheduler(scheduler_);
}

void TBatchTasks::BindScheduler() {
  for (int32_t i = 0; i < Count(); ++i) GetTask(i)->SetScheduler(scheduler_);
}

int32_t TBatchTasks::IndexOfUnique(std::string_view unique) const {
  // Searches from the end, unlike FindByUnique: if the tasks at 0 and 2 share a Unique, this
  // answers 2 and FindByUnique gives the task at 0.
  for (int32_t i = Count() - 1; i >= 0; --i) {
    if (AsciiEqualsIgnoreCase(GetTask(i)->Unique, unique)) return i;
  }
  return -1;
}

TBatchTask* TBatchTasks::FindByUnique(std::string_view unique) const {
  for (int32_t i = 0; i < Count(); ++i) {
    if (AsciiEqualsIgnoreCase(GetTask(i)->Unique, unique)) return GetTask(i);
  }
  return nullptr;
}

std::vector<int32_t> TBatchTasks::IndexesOfName(std::string_view name) const {
  std::vector<int32_t> found;
  for (int32_t i = 0; i < Count(); ++i) {
    if (GetTask(i)->Name == name) found.push_back(i);
  }
  return found;
}

// The digits are the raw bytes of the clock value in memory order, high half of each byte first: a
// byte 0x3F gives "3F". Uniqueness is checked against this list alone.
std::string TBatchTasks::NewUnique() const {
  static constexpr char kTaskHexDigits[] = "0123456789ABCDEF";
  for (;;) {
    const TDateTime now = DateNow();
    unsigned char bytes[sizeof now];
    std::memcpy(bytes, &now, sizeof now);
    std::string unique;
    for (unsigned char byte : bytes) {
      unique += kTaskHexDigits[byte >> 4];
      unique += kTaskHexDigits[byte & 15];
    }
    if (FindByUnique(unique) == nullptr) return unique;
    // The same clock value would give the same digits, so the thread steps aside before the time
    // is read again.
    std::this_thread::yield();
  }
}

TRef<TBatchTask> TBatchTasks::NewTask() const {
  auto task = MakeRef<TBatchTask>();
  task->Unique = NewUnique();
  // The job name is fixed here from the pattern; changing JobNamePattern later does not rename the
  // jobs of existing tasks.
  task->Job = Format(JobNamePattern, {task->Unique});
  task->SetScheduler(scheduler_);
  return task;
}

void TBatchTasks::MergeFrom(const TBatchTasks& other) {
  for (int32_t i = 0; i < other.Count(); ++i) {
    TBatchTask* task = other.GetTask(i);
    // The task object is shared by both lists, not copied, so a change made through one shows in
    // the other. The test sees tasks added earlier in this loop, so of two equal Uniques in
    // `other` only the first is taken.
    if (!ExistsUnique(task->Unique)) Add(task->Link());
  }
}

void TBatchTasks::MergeFromFile(const std::string& file_name) {
  auto other = MakeRef<TBatchTasks>();
  refused_items_ = 0;
  try {
    other->LoadFromFile(file_name);
  } catch (...) {
    // The count is carried over on failure as well, because `other` is gone once the exception
    // leaves. Nothing has been merged at that point.
    refused_items_ = other->RefusedItems();
    throw;
  }
  refused_items_ = other->RefusedItems();
  MergeFrom(*other);
}

void TBatchTasks::RefreshAll() {
  for (int32_t i = 0; i < Count(); ++i) GetTask(i)->Refresh();
}

bool TBatchTasks::HasUpgradedReports() const {
  // Only the last task is asked, and the count is tested first because an empty list has no last
  // task.
  return Count() > 0 && GetTask(Count() - 1)->Reports().GetLastParamsFlag();
}

void TBatchTasks::SortByName() { SortedBy(CompareTaskNames); }

void TBatchTasks::SortByStatus() {
  SortedBy([](const TAdvObject* a, const TAdvObject* b) {
    const int32_t order = CompareTaskTexts(AsBatchTask(a).StatusText(), AsBatchTask(b).StatusText());
    // Equal texts fall back to the name, so tasks with the same status stand in name order.
    return order != 0 ? order : CompareTaskNames(a, b);
  });
}

void TBatchTasks::SortBySchedule() {
  SortedBy([](const TAdvObject* a, const TAdvObject* b) {
    const int32_t order =
        CompareTaskTexts(AsBatchTask(a).ScheduleText(), AsBatchTask(b).ScheduleText());
    return order != 0 ? order : CompareTaskNames(a, b);
  });
}

void TBatchTasks::SortByNextRun() {
  SortedBy([](const TAdvObject* a, const TAdvObject* b) {
    const std::string text_a = AsBatchTask(a).GetNextRunText();
    const std::string text_b = AsBatchTask(b).GetNextRunText();
    TDateTime time_a = 0;
    TDateTime time_b = 0;
    // Texts such as "After logon" are not dates, so the result of each parse decides which of the
    // three comparisons applies.
    const bool read_a = TryStrToDateTime(text_a, time_a);
    const bool read_b = TryStrToDateTime(text_b, time_b);
    int32_t order = 0;
    if (read_a && read_b) {
      order = time_a < time_b ? -1 : (time_a > time_b ? 1 : 0);
    } else if (read_a != read_b) {
      // Exactly one text is a date here, and that task goes first. Keeping dates and other texts
      // in separate groups keeps the order consistent across the whole sort.
      order = read_a ? -1 : 1;
    } else {
      order = CompareTaskTexts(text_a, text_b);
    }
    return order != 0 ? order : CompareTaskNames(a, b);
  });
}

void TBatchTasks::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  // The tasks taken over must use this list's scheduler, not the one of the source.
  BindScheduler();
}

void TBatchTasks::SaveToFile(const std::string& file_name, uint32_t mode) {
  SaveToFileWith(file_name, &TAdvXMLWriter::ClassInfo(), mode);
}

int32_t TBatchTasks::DropEmptyItems() {
  // The list's own empty places must go before the loop, which dereferences every task. One empty
  // task and two empty actions in the tasks left give 3.
  int32_t dropped = DropEmptyPlaces(*this);
  for (int32_t i = 0; i < Count(); ++i) dropped += GetTask(i)->DropEmptyItems();
  return dropped;
}

void TBatchTasks::Load(TAdvFiler& filer) {
  // Cleared first so that a load that fails early does not show the count of the one before.
  refused_items_ = 0;
  LoadThenTidy([&] { inherited::Load(filer); }, [this] { refused_items_ = DropEmptyItems(); });
}

void TBatchTasks::LoadFromFile(const std::string& file_name) {
  refused_items_ = 0;
  LoadThenTidy([&] { LoadFromFileWith(file_name, &TAdvXMLReader::ClassInfo()); },
               [&] {
                 // Part of the tidy step, so it also covers the tasks that a failed load left in
                 // the list.
                 BindScheduler();
                 ReportRefusedItems(file_name);
               });
}

void TBatchTasks::ReportRefusedItems(const std::string& file_name) const {
  if (refused_items_ == 0) return;
  ModelContext().ReportProblem(Format("The tasks file %s holds %d empty %s (a task or an "
                                      "action stored without its settings): left out.",
                                      {file_name, refused_items_,
                                       StringPlural("item", refused_items_)}));
}
