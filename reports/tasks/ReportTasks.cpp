/*
 * Creates, copies and stores the report tasks and their parts. Each Define serves both directions:
 * the filer either reads into the members or writes them out, in one fixed order. Keys that may be
 * absent are guarded by Follows, which looks at the type of the next value, so both the order and
 * the types of the fields matter. A parameter read without its path is marked with NeedsPath,
 * which TReportTask::Load acts on afterwards. Assign copies the owned parts by content, so two
 * tasks do not share them.
 */
#include "reports/tasks/ReportTasks.h"

#include "foundation/persistence/AdvFilers.h"
#include "foundation/persistence/AdvReaders.h"
#include "model/summaries/Selections.h"
#include "reports/tasks/PublishTasks.h"
#include "reports/templates/Displays.h"
#include "reports/templates/Templates.h"

namespace {

// On writing always true; on reading, whether the next value is of `type`.
bool Follows(TAdvFiler& filer, TAdvFilerType type) {
  // The reader test comes first, so Peek is called only on a reader.
  return !IsA<TAdvReader>(&filer) || filer.Peek() == type;
}

// The three key lists run parallel to the arrays of TSimpleReport: index 0 holds the keys of the
// first level.
constexpr const char* kShowKeys[] = {"ShowLevel1", "ShowLevel2", "ShowLevel3", "ShowLevel4"};
constexpr const char* kLevelKeys[] = {"Level1", "Level2", "Level3", "Level4"};
constexpr const char* kAliasKeys[] = {"Alias1", "Alias2", "Alias3", "Alias4"};

}  // namespace

TSimpleReport::TSimpleReport()
    : ShowLevel{true, false, false, false},
      Level{"Users", "Profiles", "Sites", "Days"},
      Alias{"Usernames", "", "Sitenames", ""} {}

void TSimpleReport::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = static_cast<const TSimpleReport*>(source);
  for (int i = 0; i < 4; ++i) {
    ShowLevel[i] = other->ShowLevel[i];
    Level[i] = other->Level[i];
    Alias[i] = other->Alias[i];
  }
  // Copied here although Define does not store it, so a copy keeps the column while a reloaded
  // layout has the default.
  RankColumn = other->RankColumn;
}

void TSimpleReport::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  // Three separate loops keep the stored order: all the flags, then all the levels, then all the
  // aliases. Merging them would interleave the values and break files already saved.
  for (int i = 0; i < 4; ++i) filer.Field(kShowKeys[i]).DefineBoolean(ShowLevel[i]);
  for (int i = 0; i < 4; ++i) filer.Field(kLevelKeys[i]).DefineString(Level[i]);
  for (int i = 0; i < 4; ++i) filer.Field(kAliasKeys[i]).DefineString(Alias[i]);
}

TReportParam::TReportParam() : selection_(new TSelection()) {}

TReportParam::~TReportParam() = default;

void TReportParam::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = static_cast<const TReportParam*>(source);
  LegacyPath = other->LegacyPath;
  Title = other->Title;
  Summaries = other->Summaries;
  Aliases = other->Aliases;
  Aliased = other->Aliased;
  ElementType = other->ElementType;
  RankBy = other->RankBy;
  Direction = other->Direction;
  Level = other->Level;
  NeedsPath = other->NeedsPath;
  ReportType = other->ReportType;
  selection_->Assign(other->selection_.get());
  // The path is cloned, so rebuilding it in one parameter leaves the other alone.
  Path.reset(AdvClone(other->Path.get()));
}

void TReportParam::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  // The key "Path" occurs twice in this method: here for the old text form and further down for
  // the list of child indexes. They differ by position and type.
  filer.Field("Path").DefineString(LegacyPath);
  filer.Field("Title").DefineString(Title);
  filer.Field("Summaries").DefineString(Summaries);
  filer.Field("Aliases").DefineString(Aliases);
  filer.Field("Aliased").DefineBoolean(Aliased);
  filer.Field("Selection").DefineObject(selection_);
  // The element type stands for the whole group: when an Enumerated follows, all five values are
  // taken, otherwise none of them.
  if (Follows(filer, TAdvFilerType::Enumerated)) {
    filer.Field("Element Type").DefineEnumerated(ElementType);
    filer.Field("Path").DefineObject(Path);
    filer.Field("RankBy").DefineInteger(RankBy);
    filer.Field("Direction").DefineInteger(Direction);
    filer.Field("Level").DefineInteger(Level);
  } else {
    // Without the group the parameter cannot find its element. TReportTask::Load rebuilds the path
    // for simple and session layouts.
    NeedsPath = true;
    Path.reset();
  }
  if (Follows(filer, TAdvFilerType::Enumerated)) {
    filer.Field("ReportType").DefineEnumerated(ReportType);
  } else {
    // Also reached when the group above was missing, since the next value was not an Enumerated
    // then either.
    ReportType = 0;
  }
}

void TReportParams::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  ReportType = static_cast<const TReportParams*>(source)->ReportType;
}

void TReportParams::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  if (Follows(filer, TAdvFilerType::Enumerated)) {
    filer.Field("ReportType").DefineEnumerated(ReportType);
  }
}

TReportTask::TReportTask()
    : publish_(new TPublishTask()), params_(new TReportParams()), template_(new TTemplate()),
      simple_(new TSimpleReport()), session_(new TSimpleReport()), chart_(new TChartDisplay()) {
  chart_->SetVisible(true);
}

TReportTask::~TReportTask() = default;

void TReportTask::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = static_cast<const TReportTask*>(source);
  TemplateName = other->TemplateName;
  ReportType = other->ReportType;
  DrillOverview = other->DrillOverview;
  OrgOverview = other->OrgOverview;
  SessionReportType = other->SessionReportType;
  UsingParams = other->UsingParams;
  SaveAction = other->SaveAction;
  NewName = other->NewName;
  CanCommitTask = other->CanCommitTask;
  ParamsNeedPaths = other->ParamsNeedPaths;
  // The parts are assigned in place rather than replaced, so references obtained from Publish(),
  // Params() and the other accessors stay valid.
  publish_->Assign(other->publish_.get());
  params_->Assign(other->params_.get());
  template_->Assign(other->template_.get());
  simple_->Assign(other->simple_.get());
  session_->Assign(other->session_.get());
  chart_->Assign(other->chart_.get());
}

void TReportTask::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Template").DefineString(TemplateName);
  filer.Field("Publish").DefineObject(publish_);
  filer.Field("Params").DefineObject(params_);
  // The old value has to be consumed, or the template would be read from a Boolean. A writer skips
  // the block, so the key disappears with the next save.
  if (IsA<TAdvReader>(&filer) && filer.Peek() == TAdvFilerType::Boolean) {
    bool use_instance = false;  // an older key, no longer used
    filer.Field("UseInstance").DefineBoolean(use_instance);
  }
  filer.Field("TemplateInst").DefineObject(template_);
  filer.Field("Chart").DefineObject(chart_);
  filer.Field("ReportType").DefineEnumerated(ReportType);
  filer.Field("SimpleReport").DefineObject(simple_);
  filer.Field("SessionReport").DefineObject(session_);
  filer.Field("OrgOverview").DefineBoolean(OrgOverview);
  filer.Field("DrillOverview").DefineBoolean(DrillOverview);
  // From here on each key is tested by itself. A value that is absent leaves its member as it was,
  // which is the default in a new task.
  if (Follows(filer, TAdvFilerType::Enumerated)) {
    filer.Field("SessionReportType").DefineEnumerated(SessionReportType);
  }
  if (Follows(filer, TAdvFilerType::Boolean)) filer.Field("UsingParams").DefineBoolean(UsingParams);
  if (Follows(filer, TAdvFilerType::String)) filer.Field("NewName").DefineString(NewName);
  if (Follows(filer, TAdvFilerType::Enumerated)) {
    filer.Field("SaveAction").DefineEnumerated(SaveAction);
  }
  if (Follows(filer, TAdvFilerType::Boolean)) {
    filer.Field("CanCommitTask").DefineBoolean(CanCommitTask);
  }
}
