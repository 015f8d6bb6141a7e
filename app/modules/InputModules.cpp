#include "app/modules/InputModules.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/imports/CheckActions.h"
#include "app/imports/PageActions.h"
#include "app/modules/InputFactories.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvFormats.h"
#include "foundation/support/AdvPaths.h"
#include "foundation/support/AdvStrings.h"
#include "model/ModelContext.h"
#include "model/inputs/Containers.h"
#include "model/inputs/Inputs.h"
#include "model/inputs/Issues.h"
#include "model/inputs/Redactions.h"
#include "model/selection/HitFilters.h"
#include "model/selection/Filters.h"
#include "model/selection/Synopses.h"
#include "model/storage/StorageLists.h"
#include "model/storage/Storages.h"
#include "reports/tasks/InputTasks.h"

namespace {

constexpr uint8_t kFailure = 7;
constexpr uint8_t kIssueCount = 8;
constexpr uint8_t kIncomplete = 10;
constexpr uint8_t kNothingChecked = 11;

// The input's place as the user may see it, HTML-escaped.
std::string ShownLocation(const TInput& input) {
  return EncodeHTML(RedactSecrets(input.Location()));
}

// The members of a container in the order they are read: plain inputs by
// name, then containers by name ("|" before the name), ignoring case.
std::vector<TInput*> ReadingOrder(const TContainer& container) {
  std::vector<std::pair<std::string, TInput*>> keyed;
  for (int32_t i = 0; i < container.GetInputCount(); ++i) {
    TInput* member = container.GetInput(i);
    const bool nested = AdvCast<TContainer>(member) != nullptr;
    keyed.emplace_back((nested ? "|" : "") + member->Name(), member);
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    return StringCompareInsensitive(a.first, b.first) < 0;
  });
  std::vector<TInput*> order;
  for (const auto& entry : keyed) order.push_back(entry.second);
  return order;
}

}  // namespace

TInputModule::TInputModule()
    : engine_(MakeRef<TCheckEngine>()),
      page_engine_(MakeRef<TPageEngine>()),
      problems_(MakeRef<TInputs>()),
      input_factory_(MakeRef<TInputFactory>()) {
  RegisterInputClasses(*input_factory_);
  Synopsis().SetName("Input Summary");
}

TInputModule::~TInputModule() = default;

void TInputModule::SetAnonymiseUsers(bool anonymise) { engine_->SetAnonymiseUsers(anonymise); }
void TInputModule::SetProfileOnImport(bool profile) { engine_->SetProfileOnImport(profile); }
bool TInputModule::IssueLimitReached() const { return engine_->LimitReached(); }

std::string TInputModule::ShownStorage() const {
  if (!storage_) return {};
  return EncodeHTML(storages_ ? storages_->DisplayName(storage_->Path())
                              : PathTitle(storage_->Path()));
}

void TInputModule::AddProblem(TInput& input) {
  if (problems_->IndexOf(&input) < 0) problems_->Add(input.Link());
}

void TInputModule::AddUnopened(TInput& input) {
  AddProblem(input);
  unopened_.push_back(TRef<TInput>::Linked(&input));
}

int32_t TInputModule::ReportUnreadable(const std::vector<TRef<TInput>>& unopened,
                                       const TInputs& unreadable) {
  std::vector<const TInput*> named;
  // An input not opened is given the reason of its last issue; one the
  // engine could not read, that of its last File issue (made by this failure,
  // or left by the same failure at an earlier import).
  const auto name = [&](const TInput& input, bool read) {
    if (std::find(named.begin(), named.end(), &input) != named.end()) return;
    const TInputIssues& issues = *input.Issues();
    const TInputIssue* failure = nullptr;
    for (int32_t i = 0; i < issues.Count(); ++i) {
      const TInputIssue* issue = issues.GetInputIssue(i);
      if (!read || issue->Style() == TInputIssueStyle::File) failure = issue;
    }
    named.push_back(&input);
    Report(Format("<b>Unable to read %s.</b>", {ShownLocation(input)}) +
               (failure ? " <i>" + EncodeHTML(failure->Message()) + "</i>" : std::string()),
           kFailure);
  };
  for (const TRef<TInput>& input : unopened) name(*input, false);
  for (int32_t i = 0; i < unreadable.Count(); ++i) name(*unreadable.GetInput(i), true);
  return static_cast<int32_t>(named.size());
}

void TInputModule::Clear() {
  engine_->Reset();
  page_engine_->Reset();
  problems_->Clear();
  unopened_.clear();
}

void TInputModule::Reset() {
  inherited::Reset();
  unopened_.clear();
  ready_ = storage_ != nullptr;
  opened_ = false;
  // A Reset without its Finish gives the old use back first.
  use_ = std::unique_lock<std::mutex>();
  if (storage_) {
    use_ = storage_->Use();
    try {
      storage_->Open();
      opened_ = true;
      if (storage_->ReadOnly()) {
        Report("<b>You cannot make any changes to a read-only storage.</b>", kFailure);
        ready_ = false;
      }
    } catch (...) {
      Report("<b>Unable to open the storage.", kFailure);
      ready_ = false;
    }
  } else {
    Report("<b>You need to select a storage to update.</b>", kFailure);
  }
  engine_->SetStorage(storage_);
  page_engine_->SetStorage(storage_);
}

void TInputModule::Finish() {
  if (storage_ && opened_) {
    try {
      if (ready_) storage_->Save();
    } catch (...) {
      Report("<b>Unable to save the storage.</b>", kFailure);
    }
    try {
      storage_->Close();
    } catch (...) {
      Report("<b>Unable to close the storage.</b>", kFailure);
    }
    opened_ = false;
  }
  if (use_.owns_lock()) use_.unlock();
  inherited::Finish();
}

bool TInputModule::CanRun() { return inherited::CanRun() && ready_; }

void TInputModule::Stop() {
  inherited::Stop();
  engine_->Stop();
  page_engine_->Stop();
}

double TInputModule::Progress() { return engine_->Progress(); }

uint64_t TInputModule::GetTotal() const { return engine_->GetTotal(); }

void TInputModule::PrepareFilters() {
  engine_->Filters().Clear();
  if (!input_task_) return;
  input_task_->Filters().BuildFilters(engine_->Filters());
  storage_->Filters()->Assign(&input_task_->Filters());
}

void TInputModule::AddInputs(TCheckEngine& engine, const TInputs& inputs) {
  for (int32_t i = 0; i < inputs.Count(); ++i) AddInput(engine, *inputs.GetInput(i));
}

void TInputModule::AddInput(TCheckEngine& engine, TInput& input) {
  // The check looks at every input as it is now: a log that opened at the
  // last import of this session may have been moved away since.
  input.ForgetVerified();
  CheckInput(engine, input);
}

void TInputModule::CheckInput(TCheckEngine& engine, TInput& input) {
  if (OnIdle()) OnIdle()();
  if (Stopping()) return;
  if (!input.Enabled()) {
    // What the user left out stays out. An input that a failed check left
    // out is checked again: a log back after a rotation or a remount is
    // read, and one still missing is named again, not passed over.
    if (!input.FailedCheck()) return;
    input.ForgetCheckFailures();
    input.SetEnabled(true);
  }
  if (auto* container = AdvCast<TContainer>(&input)) {
    if (!container->Verify()) {
      AddUnopened(input);
      return;
    }
    for (TInput* member : ReadingOrder(*container)) {
      if (Stopping()) return;
      // A member that a failed check left out is checked again only when
      // its container found it again: a log deleted by its rotation, named
      // by the import that first missed it, is passed over while its
      // folder's search does not find it.
      if (member->FailedCheck() && !container->Found(*member)) continue;
      CheckInput(engine, *member);
    }
  } else if (input.Verify()) {
    engine.Inputs().Add(input.Link());
  } else {
    AddUnopened(input);
  }
}

void TInputModule::MergeInputs(const TInputs& inputs) {
  if (CanRun()) storage_->Inputs()->Merge(inputs);
}

bool TInputModule::Run(TCheckEngine& engine) {
  // The inputs added for this run that could not be opened.
  const std::vector<TRef<TInput>> unopened = std::exchange(unopened_, {});
  if (!CanRun()) return false;
  if (Stopping()) {
    Report("Import was interrupted by the user.", kFailure);
    return false;
  }
  if (input_task_) storage_->Filters()->Assign(&input_task_->Filters());
  engine.SetActionCount(1);
  engine.SetIssueLimit(issue_limit_);
  engine.SetLoader(storage_->Loader());
  engine.SetStorage(storage_);
  engine.SetCatalogue(catalogue_ ? catalogue_ : ModelContext().ApplicationCatalogue());
  engine.NewIssues().Clear();
  engine.Unreadable().Clear();
  bool result = false;
  try {
    result = RunEngine(&engine);
  } catch (...) {
    std::string message;
    ExceptionMessage(std::current_exception(), message);
    AddSynopsis(EncodeHTML(message), kFailure);
  }
  try {
    storage_->RebuildPeriods();
  } catch (...) {
    Report("<b>Unable to enumerate periods from the storage.</b>", kFailure);
  }
  for (const TInputs* read : {&engine.NewIssues(), &engine.Unreadable()}) {
    for (int32_t i = 0; i < read->Count(); ++i) AddProblem(*read->GetInput(i));
  }
  // The others are in, but an input that could not be opened or read fails
  // the import, so that an unattended run does not end as a success.
  if (ReportUnreadable(unopened, engine.Unreadable()) > 0) result = false;
  const int64_t issues = problems_->GetIssueCount();
  if (!engine.Stopped() && !engine.AllRead() && issues > 0) {
    Report("Some log files were not fully imported due to issues.", kIncomplete);
  }
  if (issues > 0) {
    std::string was_were;
    WasWere(issues, was_were);
    Report(Format("<b>%.0n</b> log file %s %s found.",
                  {static_cast<double>(issues), StringPlural("issue", issues), was_were}),
           kIssueCount);
  }
  return result;
}

bool TInputModule::RunInput(TCheckEngine& engine, TInput& input) {
  engine.Reset();
  AddInput(engine, input);
  return Run(engine);
}

bool TInputModule::RunInputs(TCheckEngine& engine, const TInputs& inputs) {
  if (inputs.Count() == 0) {
    Report("<b>No files were checked.</b>", kNothingChecked);
    return false;
  }
  engine.Reset();
  AddInputs(engine, inputs);
  return Run(engine);
}

bool TInputModule::ImportNew() {
  if (!CanRun()) return false;
  engine_->SetIgnoreLimit(false);
  engine_->Inputs().Clear();
  PrepareFilters();
  SetStatus(Format("Importing new hits into <b>%s</b> ...", {ShownStorage()}));
  return RunInputs(*engine_, *storage_->Inputs());
}

bool TInputModule::ImportNewFrom(TInput& input) {
  if (!CanRun()) return false;
  engine_->Inputs().Clear();
  PrepareFilters();
  SetStatus(Format("Importing new hits from %s into <b>%s</b> ...",
                   {ShownLocation(input), ShownStorage()}));
  return RunInput(*engine_, input);
}

bool TInputModule::ImportNewFiles(const TInputs& inputs) {
  if (!CanRun()) return false;
  engine_->Inputs().Clear();
  storage_->Inputs()->Merge(inputs);
  PrepareFilters();
  AddInputs(*engine_, *storage_->Inputs());
  SetStatus(Format("Importing hits from new files into <b>%s</b> ...", {ShownStorage()}));
  return Run(*engine_);
}

bool TInputModule::Reload() {
  if (!CanRun()) return false;
  try {
    PrepareFilters();
    storage_->ClearData();
    storage_->Save();
  } catch (...) {
    Report(Format("Unable to clear data from storage <b>%s.</b>", {ShownStorage()}), kFailure);
    return false;
  }
  SetStatus(Format("Reloading hits into <b>%s</b> ...", {ShownStorage()}));
  engine_->SetIgnoreLimit(false);
  return RunInputs(*engine_, *storage_->Inputs());
}

bool TInputModule::ReloadFrom(TInput& input) {
  if (!CanRun()) return false;
  PrepareFilters();
  input.Reset();
  SetStatus(Format("Reloading hits from %s into <b>%s</b> ...",
                   {ShownLocation(input), ShownStorage()}));
  return RunInput(*engine_, input);
}

bool TInputModule::RunChecks(bool ignore_limit) {
  engine_->SetIgnoreLimit(ignore_limit);
  return Run(*engine_);
}
