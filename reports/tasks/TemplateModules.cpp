// TTemplateModule: set-up and finish of a run, Generate and the checks
// before the analysis. The walk is in TemplateModules_Walk.cpp, the writing
// in TemplateModules_Write.cpp.

#include "reports/tasks/TemplateModules.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "foundation/collections/AdvStringLists.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/objects/AsciiCase.h"
#include "foundation/support/AdvStrings.h"
#include "model/ModelContext.h"
#include "model/selection/Catalogues.h"
#include "model/selection/GroupAliases.h"
#include "model/selection/Metrics.h"
#include "model/selection/Profilers.h"
#include "model/selection/Profiles.h"
#include "model/selection/Synopses.h"
#include "model/storage/StorageLists.h"
#include "model/storage/StorageNames.h"
#include "model/summaries/Drilldowns.h"
#include "model/summaries/Groups.h"
#include "model/summaries/Levels.h"
#include "model/summaries/Overviews.h"
#include "model/summaries/Selections.h"
#include "reports/charts/Charts.h"
#include "reports/documents/Documents.h"
#include "reports/engines/Joins.h"
#include "reports/engines/ProfilerSources.h"
#include "reports/engines/ReportActions.h"
#include "reports/tasks/PublishTasks.h"
#include "reports/tasks/ReportTasks.h"
#include "reports/templates/Elements.h"
#include "reports/templates/Templates.h"

namespace {

std::string SummaryNameOf(const TElement& element) {
  std::string name;
  element.GetSummaryName(name);
  return EncodeHTML(name);
}

// The group alias of that name, when it applies to the summaries.
TGroupAliases* ApplicableGroup(TCatalogue* catalogue, const TElement& element) {
  // Null covers three cases: no catalogue, no alias of that name, or one of another kind.
  // CheckAliases therefore calls FindGroup itself first, to tell an undefined alias from an
  // unsuitable one.
  auto* group = catalogue ? AdvCast<TGroupAliases>(catalogue->FindGroup(element.Aliases()))
                          : nullptr;
  if (!group || !group->Drilldowns().Exists(element.Summaries())) return nullptr;
  return group;
}

// Ends and gives back the shared profiler whatever the run did.
class TProfilerHold {
 public:
  // Without a source, or when the source gives no profiler, the hold stays empty and its
  // destructor does nothing.
  explicit TProfilerHold(TProfilerSource* source)
      : source_(source), profiler_(source ? source->AcquireProfiler() : nullptr) {
    if (profiler_) profiler_->BeginProfiling();
  }
  ~TProfilerHold() {
    if (!profiler_) return;
    // An exception leaving a destructor would end the program, so it stops here.
    try {
      profiler_->EndProfiling();
    } catch (...) {
      // Ending counts down and closes the accessors; the release below
      // must happen all the same.
    }
    source_->ReleaseProfiler(profiler_);
  }
  // A copy would end and release the same profiler twice.
  TProfilerHold(const TProfilerHold&) = delete;
  TProfilerHold& operator=(const TProfilerHold&) = delete;

 private:
  TProfilerSource* source_;
  TProfiler* profiler_;
};

}  // namespace

TTemplateModule::TTemplateModule()
    : report_task_(MakeRef<TReportTask>()),
      profile_access_(MakeRef<TProfileAccess>()),
      errors_(MakeRef<TOutputErrors>()),
      drilldown_manager_(MakeRef<TDrilldownManager>()),
      groups_(MakeRef<TGroups>()),
      primaries_(MakeRef<TPrimaries>()),
      overalls_(MakeRef<TOveralls>()),
      joins_(MakeRef<TJoins>()),
      chart_(MakeRef<TChart>()) {
  Synopsis().SetName("Template Summary");
  // The joins get the same two table objects the members hold, so the metrics Reset sets on the
  // members reach the joins as well.
  joins_->Tables().Add(AdvLink(primaries_.get()));
  joins_->Tables().Add(AdvLink(overalls_.get()));
}

TTemplateModule::~TTemplateModule() = default;

void TTemplateModule::SetLastReportTasks(TReportTask* last, TReportTask* simple,
                                         TReportTask* session) {
  last_report_task_ = last;
  last_simple_task_ = simple;
  last_session_task_ = session;
}

void TTemplateModule::SetProfiles(TProfiles* profiles) { profile_access_->SetFile(profiles); }

TProfiles* TTemplateModule::GetProfiles() const { return profile_access_->Profiles(); }

TAdvDocument& TTemplateModule::Writer() const {
  if (!Document()) Error("Writer", "No document is being written.");
  return *Document();
}

TTemplate& TTemplateModule::GetTemplate() const { return report_task_->TemplateInstance(); }

// With no drilldowns set, the result is the model's const catalogue behind a cast, so callers must
// not change it.
TDrilldowns& TTemplateModule::DrilldownsInUse() const {
  if (drilldowns_) return *drilldowns_;
  // The model's own catalogue is only read by the reports.
  return const_cast<TDrilldowns&>(ModelContext().DrilldownCatalogue());
}

std::string TTemplateModule::TaskStorageText() const {
  std::string text;
  // With no storages set, the folder is empty. The text is escaped because Reset places it inside
  // markup.
  report_task_->StorageNames().GetRelativeNames(storages_ ? storages_->Folder() : "", text);
  return EncodeHTML(text);
}

void TTemplateModule::AddTaskStorages() {
  // Needs the engine, so Reset makes that first.
  TStorages& into = engine_->Storages();
  into.Clear();
  const TStorageNames& names = report_task_->StorageNames();
  std::string resolved;
  for (int32_t i = 0; i < names.Count(); ++i) {
    names.GetName(i)->GetResolvedName(resolved);
    // An open storage of the workspace first; else the workspace opens it.
    TStorage* storage = storages_ ? storages_->Find(storages_->Path(resolved)) : nullptr;
    if (!storage) storage = ModelContext().OpenStorage(resolved);
    // A storage that could not be opened is left out silently, and two names that resolve to the
    // same storage add it once, so its hits are not counted twice.
    if (storage && into.IndexOfStorage(storage) < 0) into.Add(AdvLink(storage));
  }
}

// Order matters here. The engine comes first because AddTaskStorages fills its list, and the
// publish task and title are set before the inherited Reset starts the document. Problems found
// here are only reported; it is CanRun that later refuses a run without storages.
void TTemplateModule::Reset() {
  engine_ = MakeRef<TReportEngine>();
  errors_->Clear();
  engine_->SetProfilerSource(profiler_source_);
  AddTaskStorages();
  SetPublishTask(&report_task_->Publish());
  SetTitle(ExpandDatePatterns(report_task_->Publish().DocumentName));
  inherited::Reset();
  if (engine_->Storages().Count() > 0) {
    if (GetProfiles()) {
      profile_access_->Open();
    } else {
      Report("Profiles not assigned.", 7);
    }
    // The manager is refilled for each run, so changes made to the drilldowns since the last run
    // are picked up. Its Reset comes after the catalogue is filled.
    drilldown_manager_->ClearAll();
    TDrilldowns& drilldowns = DrilldownsInUse();
    for (int32_t i = 0; i < drilldowns.Count(); ++i) {
      drilldown_manager_->Catalogue().Add(AdvLink(drilldowns.GetDrilldown(i)));
    }
    drilldown_manager_->Reset();
    engine_->SetProfileAccess(profile_access_.get());
    engine_->SetActionCount(1);
    primaries_->SetMetrics(metrics_);
    overalls_->SetMetrics(metrics_);
  } else {
    Report("The storages selected for analysis were not found <b>(" + TaskStorageText() + ").</b>",
           1);
  }
  // A simple or session report builds its template in Generate.
  if (report_task_->ReportType == 0 && report_task_->TemplateName.empty() &&
      GetTemplate().Root().GetCount() == 0) {
    Report("No template was specified.", 7);
  }
}

void TTemplateModule::Finish() {
  // The count comes from the module's own collection, which RunEngine fills after each output
  // engine, so it covers the whole run and not just the last pass.
  const int32_t failed = errors_->Cardinality();
  if (failed > 0) {
    std::string was_were;
    WasWere(failed, was_were);
    Report("There " + was_were + " <b>" + FormatCount(failed) + "</b> " +
               StringPlural("period", failed) + " that could not be fully processed.",
           9);
  }
  profile_access_->Close();
  drilldown_manager_->ClearAll();
  inherited::Finish();
  analysing_ = false;
  // With the engine gone, CanRun is false until the next Reset.
  engine_.reset();
}

bool TTemplateModule::CanRun() {
  return inherited::CanRun() && engine_ && engine_->Storages().Count() > 0;
}

// Can be called with no engine, before Reset or after Finish.
void TTemplateModule::Stop() {
  inherited::Stop();
  if (engine_) engine_->Stop();
}

double TTemplateModule::Progress() {
  if (progress_total_ <= 0) return 0.0;
  // Outside an analysis only the finished steps count. During one, the engine adds up to 100 steps
  // of its own: with 100 done of 300 and the engine at 0.5, the result is (50 + 100) / 300 = 0.5.
  if (!analysing_ || !engine_) return static_cast<double>(progress_done_) / progress_total_;
  return (std::round(engine_->Progress() * 100) + progress_done_) / progress_total_;
}

// Wraps the inherited run with an idle handler that polls the progress and turns a cancel into
// Stop, then calls the handler that was there before. That earlier handler is put back on both
// ways out: the wrapper uses progress_, which Generate frees, and would otherwise also nest one
// deeper with each pass.
bool TTemplateModule::RunEngine(TActionEngine* engine) {
  TIdleEvent previous = OnIdle();
  if (progress_) {
    SetOnIdle([this, previous] {
      if (!progress_->Idle()) Stop();
      if (previous) previous();
    });
  }
  bool result = false;
  try {
    result = inherited::RunEngine(engine);
  } catch (...) {
    SetOnIdle(previous);
    // Periods that failed before the exception are still kept for the message in Finish. The pass
    // itself is not counted in engine_runs_.
    if (auto* output = AdvCast<TOutputEngine>(engine)) errors_->Union(output->Errors());
    throw;
  }
  SetOnIdle(previous);
  // The cast gives null for engines of other kinds, which have no such errors to collect.
  if (auto* output = AdvCast<TOutputEngine>(engine)) {
    errors_->Union(output->Errors());
    ++engine_runs_;  // a pass over the hits; the document's close is no such pass
  }
  return result;
}

bool TTemplateModule::CanGenerate() const {
  return storages_ && storages_->Count() > 0 && templates_ && templates_->Count() > 0 &&
         report_task_->HasStorages();
}

// Holds the shared profiler for the whole run and turns an exception from the steps into a false
// result, so callers need only test the return value. The hold is a local, so the profiler is
// given back on each way out.
bool TTemplateModule::Generate() {
  TProfilerHold profiler(profiler_source_);
  // A scheduled run shows nothing: nobody is there to cancel it.
  if (!ScheduledRun() && progress_factory_) progress_ = progress_factory_();
  // Also covers a factory that returns nothing, so progress_ is set from here until the reset
  // below.
  if (!progress_) progress_ = std::make_unique<THeadlessReportProgress>();
  engine_runs_ = 0;
  bool result = false;
  try {
    if (!ScheduledRun()) progress_->Show();
    result = GenerateReport();
  } catch (...) {
    Report("", 7);
    result = false;
  }
  progress_.reset();
  return result;
}

// The steps build on each other. The template is prepared before anything reads it, and the
// parameters are applied before the save action and the alias check, so both work on the template
// as it will be run.
bool TTemplateModule::GenerateReport() {
  report_task_->PrepareTemplate();
  if (!CanRun()) return false;
  TTemplate& template_ = GetTemplate();
  if (report_task_->UsingParams) {
    report_task_->Params().ApplyTo(template_, DrilldownsInUse(), catalogue_, metrics_);
  }
  // From here on the last tasks and the stored templates are changed even if the alias check then
  // stops the run.
  CopyToLastTasks();
  ApplySaveAction();
  if (!CheckAliases()) {
    // Marks the module as stopped, in addition to the false result.
    Stop();
    return false;
  }
  const bool result = AnalyseAndWalk(template_);
  // Filled after the walk, whatever its result. The name is the one ApplySaveAction may have given
  // the template.
  TEmailTask& email = report_task_->Publish().Email();
  if (email.Enabled()) {
    email.Body().Add(template_.Name());
    email.Body().Add("");
    email.Body().Add(template_.Description());
  }
  return result;
}

void TTemplateModule::CopyToLastTasks() {
  // The last report is remembered for each run that gets this far. The simple (1) and session (2)
  // tasks also need CanCommitTask, so a run without it leaves them as they were.
  if (last_report_task_) last_report_task_->Assign(report_task_.get());
  if (!report_task_->CanCommitTask) return;
  if (report_task_->ReportType == 1 && last_simple_task_) {
    last_simple_task_->Assign(report_task_.get());
  }
  if (report_task_->ReportType == 2 && last_session_task_) {
    last_session_task_->Assign(report_task_.get());
  }
}

void TTemplateModule::ApplySaveAction() {
  if (!templates_) return;
  TTemplate& template_ = GetTemplate();
  // 1 updates the stored template of the same name and does nothing if there is none; 2 stores
  // under NewName. Other values save nothing.
  if (report_task_->SaveAction == 1) {
    if (TTemplate* held = templates_->Find(template_.Name())) held->Update(template_);
  } else if (report_task_->SaveAction == 2) {
    // Renames the run's own template as well, so the report and the mail carry the new name.
    template_.SetName(report_task_->NewName);
    // One template of a name: a held one is replaced, not shadowed by a
    // second that Find would never reach.
    if (TTemplate* held = templates_->Find(report_task_->NewName)) {
      held->Update(template_);
    } else {
      // A clone is stored, so that later changes to the task's template do not reach the list.
      templates_->Add(template_.Clone());
    }
  }
}

// Goes through the whole tree instead of ending at the first problem, so one run reports them
// together. A return inside the lambda leaves only the current element.
bool TTemplateModule::CheckAliases() {
  bool ok = true;
  ForEachElement(GetTemplate().Root(), [&](TElement& element) {
    if (element.Aliases().empty()) return;
    const std::string alias = EncodeHTML(element.Aliases());
    const std::string prefix = "<b>" + SummaryNameOf(element) + "</b> refers to ";
    TAliases* found = catalogue_ ? catalogue_->FindGroup(element.Aliases()) : nullptr;
    if (!found) {
      Report(prefix + "an undefined alias <i>" + alias + "</i>", 7);
      ok = false;
      return;
    }
    TGroupAliases* group = ApplicableGroup(catalogue_, element);
    if (!group) {
      Report(prefix + "an alias which cannot be assigned to the summaries <i>" +
                 EncodeHTML(element.Summaries()) + "</i>",
             7);
      ok = false;
      return;
    }
    const TSelection& selection = element.Selection();
    const bool named = selection.Style() == TSelectionStyle::Selected;
    const bool masked = selection.Style() == TSelectionStyle::Matched;
    // Group names are checked only for a selection by name or by mask, and only if the alias has
    // groups and a name for unknown items. An alias with no groups yet is no error here; Validate
    // warns of it.
    if (group->Unknown().empty() || group->GetCount() == 0 || (!named && !masked)) return;
    const TAdvStrings& names = named ? selection.Names() : selection.Filters();
    for (int32_t i = 0; i < names.Count(); ++i) {
      const std::string& name = names.GetString(i);
      // The name for unknown items is no group but may be selected, in any ASCII case: if it is
      // "Other", then "OTHER" passes.
      if (group->ExistsByName(name) || AsciiEqualsIgnoreCase(name, group->Unknown())) continue;
      Report(prefix + "an undefined group <i>" + EncodeHTML(name) + "</i> in alias <i>" + alias +
                 "</i>",
             7);
      ok = false;
    }
  });
  return ok;
}

bool TTemplateModule::Validate(TSynopsis& synopsis) const {
  // The caller's synopsis may already hold lines, so success means that none were added, not that
  // it is empty.
  const int32_t before = synopsis.Count();
  if (GetTemplate().Root().GetCount() == 0) {
    // Said, so that the list of problems is never empty.
    const std::string& name = GetTemplate().Name();
    synopsis.AddLine(name.empty() ? std::string("The template has no elements.")
                                  : "Template <b>" + EncodeHTML(name) + "</b> has no elements.",
                     7);
    return false;
  }
  ForEachElement(GetTemplate().Root(), [&](TElement& element) {
    if (element.Aliases().empty()) return;
    TGroupAliases* group = ApplicableGroup(catalogue_, element);
    // Undefined or unsuitable aliases are passed over here, as CheckAliases reports those. What
    // remains is an alias that has a name for unknown items but no groups, so each item would land
    // under that name.
    if (!group || group->Unknown().empty() || group->GetCount() > 0) return;
    const std::string alias = EncodeHTML(group->Name());
    synopsis.AddLine("Template element <b>" + SummaryNameOf(element) + "</b> uses alias <i>" +
                         alias + "</i>. You have not configured the <i>" + alias +
                         "</i> alias. All items will fall into the <i>" +
                         EncodeHTML(group->Unknown()) + " " +
                         EncodeHTML(StringSingular(StringLower(group->Name()))) + "</i>.",
                     7);
  });
  return synopsis.Count() == before;
}
