// TReportModule: set-up, running engines, storages and descriptions. The
// path's operations are in ReportModules_Path.cpp.

#include "reports/tasks/ReportModules.h"

#include <vector>

#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvStrings.h"
#include "model/inputs/Periods.h"
#include "model/selection/Criteria.h"
#include "model/selection/DateFilters.h"
#include "model/selection/HitFilters.h"
#include "model/selection/Metrics.h"
#include "model/selection/PeriodFilters.h"
#include "model/selection/Profiles.h"
#include "model/selection/Synopses.h"
#include "model/selection/ValueFilters.h"
#include "model/storage/StorageLists.h"
#include "model/storage/StorageNames.h"
#include "model/summaries/Drilldowns.h"
#include "model/summaries/Levels.h"
#include "reports/engines/ContentEngines.h"
#include "reports/engines/SummaryActions.h"
#include "reports/tasks/DrilldownModules.h"
#include "reports/tasks/DrilldownTasks.h"
#include "reports/templates/Styles.h"

namespace {

// Storage names listed one by one up to this many; beyond, their count.
constexpr int32_t kListedStorages = 6;

}  // namespace

TReportModule::TReportModule()
    : profile_access_(MakeRef<TProfileAccess>()),
      levels_(MakeRef<TLevels>()),
      drilldown_manager_(MakeRef<TDrilldownManager>()),
      summary_engine_(MakeRef<TSummaryEngine>()) {
  Synopsis().SetName("Report Summary");
  // Gives Stop and Progress an engine to ask before the first run.
  current_engine_ = summary_engine_.get();
}

TReportModule::~TReportModule() = default;

void TReportModule::SetProfilerSource(TProfilerSource* source) {
  summary_engine_->SetProfilerSource(source);
}

void TReportModule::SetProfiles(TProfiles* profiles) { profile_access_->SetFile(profiles); }

TProfiles* TReportModule::GetProfiles() const { return profile_access_->Profiles(); }

void TReportModule::SetContentEngine(TRef<TContentEngineBase> engine) {
  content_engine_ = std::move(engine);
}

bool TReportModule::RunEngine(TActionEngine* engine) {
  // Set before the run starts, so that Stop and Progress reach this engine while it works. It is
  // not set back afterwards, so Progress goes on asking the engine that ran last.
  current_engine_ = engine;
  return inherited::RunEngine(engine);
}

void TReportModule::Clear() {
  inherited::Clear();
  profile_access_->Close();
  levels_->Reset();
  period_text_.clear();
}

// Rebuilds the manager's catalogue from the task's style. The old entries are cleared first so
// that none carry over, style names without a drilldown are passed over, and the manager is reset
// last, once the catalogue is filled. Without a task or a drilldown module the catalogue stays
// empty, but the manager is still reset.
void TReportModule::Reset() {
  inherited::Reset();
  TDrilldownManager& manager = *drilldown_manager_;
  manager.ClearAll();
  if (task_ && drilldown_module_) {
    const TStyle& style = task_->Style();
    for (int32_t i = 0; i < style.Count(); ++i) {
      if (TDrilldown* drilldown = drilldown_module_->FindDrilldown(style.GetString(i))) {
        manager.Catalogue().Add(AdvLink(drilldown));
      }
    }
  }
  manager.Reset();
}

void TReportModule::Finish() {
  drilldown_manager_->ClearAll();
  inherited::Finish();
}

bool TReportModule::Ready() { return levels_->GetCount() > 0; }

void TReportModule::Stop() {
  inherited::Stop();
  if (current_engine_) current_engine_->Stop();
}

double TReportModule::Progress() { return current_engine_ ? current_engine_->Progress() : 0.0; }

// The answer depends on the count in `into`, so the caller must pass an empty list, as Analyse
// does by clearing it. If the task names three storages and two are open, those two are added and
// the answer is true; with none open it is false.
bool TReportModule::AddTaskStorages(TStorages& into) const {
  if (!task_ || !storages_) return false;
  const TStorageNames& names = task_->StorageNames();
  std::string resolved;
  for (int32_t i = 0; i < names.Count(); ++i) {
    names.GetName(i)->GetResolvedName(resolved);
    if (TStorage* storage = storages_->Find(resolved)) into.Add(AdvLink(storage));
  }
  return into.Count() > 0;
}

std::string TReportModule::TaskStorageNames() const {
  std::string text;
  if (task_) task_->StorageNames().GetRelativeNames(storages_ ? storages_->Folder() : "", text);
  return text;
}

// The engine is set up afresh on each call because the summary engine is reused between runs.
// Missing storages and exceptions answer false with a synopsis line. Failed periods and an empty
// result add a line too, but leave the answer as RunEngine gave it, so true does not mean that all
// data was counted.
bool TReportModule::Analyse(TOutputEngine& engine) {
  engine.SetActionCount(1);
  engine.SetProfileAccess(profile_access_.get());
  // Without this, storages of the previous run would be counted again and would also hide that
  // none of the task's own are open.
  engine.Storages().Clear();
  if (!AddTaskStorages(engine.Storages())) {
    Report("The storages selected for analysis were not found <b>(" +
               EncodeHTML(TaskStorageNames()) + ").</b>",
           1);
    return false;
  }
  bool completed = false;
  try {
    completed = RunEngine(&engine);
  } catch (...) {
    Report("Issues prevented the analysis from completing.", 7);
    return false;
  }
  const int32_t failed = engine.Errors().Cardinality();
  if (failed > 0) {
    std::string was_were;
    WasWere(failed, was_were);
    Report("There " + was_were + " <b>" + FormatCount(failed) + "</b> " +
               StringPlural("period", failed) +
               " that could not be fully processed.  You are advised to purge these corrupt "
               "periods and reload the information from your log files.",
           9);
  }
  if (engine.GetStoreCount() == 0) {
    Report("There was no data found in the storages for the specified periods.", 13);
  }
  return completed;
}

bool TReportModule::AnalyseLevel(TLevel& level) {
  // The engine gets pointers to the level and to the period filters reached through it, so the
  // level must stay alive for the whole run.
  summary_engine_->SetPeriodFilter(&level.Selects().PeriodFilters());
  summary_engine_->SetTarget(&level);
  return Analyse(*summary_engine_);
}

// Builds ready HTML, which Describe inserts without encoding it again. No periods give an empty
// text, one gives its date alone, and three give "3 days", a line break and the first and last
// date. The empty case returns before a first day is asked for.
void TReportModule::DescribePeriod(const TOutputEngine& engine) {
  const TPeriods& periods = engine.Periods();
  period_text_.clear();
  if (periods.Count() == 0) return;
  const std::string first = EncodeHTML(DateFormatShort(periods.GetFirstDay()));
  if (periods.Count() == 1) {
    period_text_ = first;
    return;
  }
  period_text_ = FormatCount(periods.Count()) + " days<br/>" + first + " - " +
                 EncodeHTML(DateFormatShort(periods.GetLastDay()));
}

bool TReportModule::SaveContent(TTalladorHit& hit, const std::string& file, bool preview) {
  if (!content_engine_) return false;
  content_engine_->SetActionCount(1);
  // The request holds the address of the hit, so the hit must outlive the run below.
  content_engine_->SetRequest(metrics_, storages_, &hit, file, preview);
  if (preview) {
    SetStatus("Decoding content for preview ...");
  } else {
    SetStatus("Saving content to <b>" + EncodeHTML(file) + "</b>...");
  }
  try {
    // Success takes both a completed run and an engine that did not flag a failure. Failed is
    // asked second, so it speaks of this run.
    return RunEngine(content_engine_.get()) && !content_engine_->Failed();
  } catch (...) {
    Report("Issues prevented the analysis from completing.", 7);
    return false;
  }
}

// These are the summary engine's errors; those of another engine passed to Analyse are not among
// them.
TOutputErrors& TReportModule::GetErrors() const { return summary_engine_->Errors(); }

bool TReportModule::CanAnalyse() const {
  return storages_ && storages_->Count() > 0 && task_ && task_->HasStorages(*storages_);
}

TLevel* TReportModule::CurrentLevel() const { return levels_->GetCurrent(); }

TDrilldown* TReportModule::CurrentDrilldown() const {
  TLevel* level = CurrentLevel();
  if (!level || !drilldown_module_) return nullptr;
  // The drilldown is looked up by the very collection object the level shows, not by name.
  return drilldown_module_->Drilldowns().GetByInstance(level->GetCurrentSummaries());
}

void TReportModule::GetPathText(std::string_view separator, std::string& text) const {
  text.clear();
  // Starts at 1 to leave out the first level and stops at the current one, so levels kept for
  // going forward are not named. With three levels and Current at 1, the text holds the name of
  // level 1 alone; with Current at 0 it is empty. Names are appended without HTML encoding.
  for (int32_t i = 1; i <= levels_->Current() && i < levels_->GetCount(); ++i) {
    text += levels_->GetLevel(i)->Name();
    text += separator;
  }
}

void TReportModule::Describe(std::string& text) const {
  text = "<b>" + EncodeHTML(task_ ? task_->Style().Name() : std::string()) + "</b>";
  text += "<br/><b>Storages: </b>";
  const int32_t storages = task_ ? task_->StorageNames().Count() : 0;
  if (storages < kListedStorages) {
    text += EncodeHTML(TaskStorageNames());
  } else {
    text += std::to_string(storages) + " storages";
  }
  text += "<br/><b>Filters: </b>";
  std::vector<std::string> kinds;
  if (task_) {
    const THitFilters& filters = task_->Filters();
    // Three kinds of date filter share one word, so "Dates" appears once however many are active.
    // Absolute and Times together give "Dates, Times".
    if (filters.Dates().IsActive() || filters.Absolute().IsActive() ||
        filters.Relative().IsActive()) {
      kinds.emplace_back("Dates");
    }
    if (filters.Times().IsActive()) kinds.emplace_back("Times");
    if (filters.Criteria().IsActive()) kinds.emplace_back("Custom");
  }
  if (kinds.empty()) {
    text += "none";
  } else {
    for (std::size_t i = 0; i < kinds.size(); ++i) text += (i ? ", " : "") + kinds[i];
  }
  // Not encoded here, because period_text_ already contains markup and encoded dates.
  if (!period_text_.empty()) text += "<br/><b>Period: </b>" + period_text_;
}

THitCaptions TReportModule::HitCaptions() const {
  std::vector<std::string> names;
  if (task_) {
    const TStyle& style = task_->Style();
    for (int32_t i = 0; i < style.Count(); ++i) names.emplace_back(style.GetString(i));
  }
  // Without a task the list is empty, and CaptionsOf is still called with it.
  return CaptionsOf(names);
}
