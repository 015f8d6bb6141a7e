/*
 * Holds the values the program keeps between runs, gives them their defaults and lists them for
 * the filer that reads or writes them. Define walks one list of fields for both directions: first
 * the required ones, then, through DefineOptional, those a shorter file may lack. An optional
 * value that is not read keeps what it had, so SetDefaults and the computed folders have to be in
 * place before a file is read. SetDefaults in turn needs the environment, which also supplies the
 * screen size for the window.
 */
#include "app/Settings.h"

#include "foundation/collections/AdvStringMatches.h"
#include "foundation/persistence/AdvFilers.h"
#include "foundation/persistence/AdvReaders.h"
#include "model/selection/Metrics.h"
#include "model/selection/StringSets.h"
#include "model/summaries/Locations.h"
#include "reports/charts/ChartSettings.h"
#include "reports/documents/IndividualHitViews.h"
#include "reports/tasks/DrilldownTasks.h"
#include "reports/tasks/EmailSettings.h"
#include "reports/tasks/InputTasks.h"
#include "reports/tasks/Paths.h"
#include "reports/tasks/PublishTasks.h"
#include "reports/tasks/ReportTasks.h"
#include "reports/tasks/ToolbarSettings.h"

namespace {

constexpr int32_t kFindMRUKept = 10;

// User-data folders that belong to the installed program (see Define).
constexpr const char* kProgramOwnedFolders[] = {"Loaders", "Scripts"};

// One rule serves the settings objects of the whole process. As a local static it is built at the
// first call, so it can be set at any point of the start; until then it is an empty function,
// which ApplyFont tests for.
TSettings::TFontRule& FontRule() {
  static TSettings::TFontRule rule;
  return rule;
}

// Define and DefineOptional serve both directions; this test of the filer's class is how they tell
// reading from writing.
bool Reading(TAdvFiler& filer) { return IsA<TAdvReader>(&filer); }

// On writing always true; on reading, whether the next value is of `type`.
bool Follows(TAdvFiler& filer, TAdvFilerType type) {
  // The test for writing comes first, so only a reader is asked to peek.
  return !Reading(filer) || filer.Peek() == type;
}

// Accepts all three widths, so a colour value stored in a narrower integer form is still
// recognised as the start of the colour group.
bool IntegerFollows(TAdvFiler& filer) {
  if (!Reading(filer)) return true;
  const TAdvFilerType next = filer.Peek();
  return next == TAdvFilerType::Integer || next == TAdvFilerType::Integer16 ||
         next == TAdvFilerType::Integer8;
}

// Puts a new task in place of the old one, so nothing of the previous report carries over. A
// reference taken earlier through the accessor does not follow to the new task.
void ResetReportTask(TRef<TReportTask>& task, const char* template_name) {
  task.reset(new TReportTask());
  task->TemplateName = template_name;
}

}  // namespace

// The comparison is exact and minds the case: "Scripts" is owned by the program, "scripts" is not.
bool IsProgramOwnedFolder(std::string_view name) {
  for (const char* owned : kProgramOwnedFolders) {
    if (name == owned) return true;
  }
  return false;
}

// Creates every owned object at once, because the accessors dereference them without a check. The
// defaults are not applied here: until SetDefaults runs, strings such as Font are empty and the
// colours are 0.
TSettings::TSettings()
    : paths_(new TPaths()), program_paths_(new TPaths()), storages_(new TStringSet()),
      drilldowns_(new TDrilldownTask()), input_task_(new TInputTask()),
      last_report_(new TReportTask()), last_simple_report_(new TReportTask()),
      last_session_report_(new TReportTask()), metrics_(new TMetrics()),
      charts_(new TChartSettings()), emails_(new TEmailSettings()), fields_(new THitFields()),
      export_(new TPublishTask()), locations_(new TLocations()),
      toolbar_(new TToolbarSettings()), find_mru_(new TAdvStrings()),
      summary_sort_(new TAdvStringMatch()), saved_analyses_(new TDrilldownTasks()),
      dont_show_(new TStringSet()) {
  ShowEmbeddedBarCharts = true;
  ProfileOnImport = false;
  summary_sort_->SetForced(true);
  summary_sort_->SetSorted(true);
}

TSettings::~TSettings() = default;

void TSettings::SetDefaults() {
  // Checked before anything is changed, so a call without an environment raises and leaves the
  // settings as they were. SetWindowDefaults relies on this check and has none of its own.
  if (!environment_) Error("SetDefaults", "The settings have no environment");
  const std::string title = environment_->Title();
  paths_->Clear();
  program_paths_->Clear();
  storages_->Clear();
  // Replaced rather than cleared, like the three report tasks below: fetch it through Drilldowns()
  // again after this call.
  drilldowns_.reset(new TDrilldownTask());
  input_task_->Clear();
  ResetReportTask(last_report_, "");
  ResetReportTask(last_simple_report_, "No settings file");
  ResetReportTask(last_session_report_, "No settings file");
  metrics_->SetDefaults();
  metrics_->ShowOutgoing = true;
  charts_->Clear();
  emails_->Clear();
  fields_->Defaults();
  export_->Clear();
  locations_->Clear();
  find_mru_->Clear();
  summary_sort_->Clear();
  // Comes after the Clear above, since the environment adds its pairs to a table it expects to be
  // empty.
  environment_->AddSummarySortDefaults(*summary_sort_);
  saved_analyses_->Clear();
  dont_show_->Clear();

  Volume = "TVFSVolume";
  Folder.clear();
  Loader = environment_->DefaultLoaderName();
  Limit = 5;
  Active = "Home";
  Sidebar = false;
  Sound = true;
  Logo = "Tallador.bmp";
  Company = "Vorlex Ltd";
  HideFilters = false;
  Sessions = 300000;
  Ignore = false;
  ShowFind = ShowChart = ShowContent = QuickAnalysis = true;
  SyncData = false;
  SetWindowDefaults();
  WindowMaximised = false;
  LastStorage.clear();

  // A face every Debian desktop has (fonts-dejavu-core); the forms' font
  // rule falls back from a face that is missing.
  Font = "DejaVu Sans";
  ColourDark = kDefaultColourDark;
  ColourPale = kDefaultColourPale;
  ColourNormal = kDefaultColourNormal;
  ColourTaskpadBack = kDefaultColourTaskpadBack;
  ColourTaskpadHeader = kDefaultColourTaskpadHeader;
  AnalysisOnOpen = ShowUnassignedList = true;
  HideAllGuides = false;
  ShowSaveOnClose = true;
  SplitUserFolder = false;
  SplitFolder.clear();
  LastStorageSplit.clear();
  LastSplitCriteria = "Departments";
  LastSplitAliases.clear();
  ShowDrilldownParams = ShowDetailParams = PersistParamChanges = true;
  PersistParamChangesIndex = 0;
  CheckUpdatesOnStartup = UnassignedRunOnStorages = true;
  ProfileOnImport = false;
  PageThreshold = 10;
  ReportDescription = "Prepared by " + title;
  ReportStyle = "Tallador.css";
  DockStripCollapsed = false;
  MaxEmailAttachmentSize = 0;
  AnonymiseUsers = false;
  NewsAddress = kDefaultNewsAddress;
}

void TSettings::SetWindowDefaults() {
  // Both start at 0, so an environment that sets neither gives a window of 0 by 0 and no undefined
  // size.
  int32_t screen_width = 0;
  int32_t screen_height = 0;
  environment_->ScreenSize(screen_width, screen_height);
  // The first start takes four fifths of the screen, centred: room for the
  // docks' lists and panes on any desktop, the desktop still in sight.
  WindowWidth = screen_width * 4 / 5;
  WindowHeight = screen_height * 4 / 5;
  // Half of what the window leaves free goes to each side. A screen of 1366 by 768 gives a width
  // of 5464 / 5 = 1092 and a height of 3072 / 5 = 614, rounded down, hence left 137 and top 77.
  WindowLeft = (screen_width - WindowWidth) / 2;
  WindowTop = (screen_height - WindowHeight) / 2;
}

void TSettings::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  TRef<TPaths> computed;
  // The copy has to be taken before "Paths" is read, because reading replaces the table. On
  // writing it stays null and the merge below is skipped.
  if (Reading(filer)) computed.reset(AdvClone(paths_.get()));
  filer.Field("Paths").DefineObject(paths_);
  if (computed) {
    for (int32_t i = 0; i < computed->Count(); ++i) {
      // Only names absent from the file are added, so a folder the user chose wins over the
      // computed one. With "Storages" stored and "Profiles" not, the first keeps its stored folder
      // and the second gets the computed one.
      if (!paths_->Exists(computed->GetKey(i))) {
        paths_->Add(computed->GetKey(i), computed->GetValue(i));
      }
    }
    for (const char* name : kProgramOwnedFolders) {
      // Overwrites even a stored entry, unlike the loop above. The Exists test keeps a name that
      // was never computed from being set to a folder it does not have.
      if (computed->Exists(name)) paths_->SetMatch(name, computed->GetMatch(name));
    }
  }
  filer.Field("Volume").DefineString(Volume);
  filer.Field("Folder").DefineString(Folder);
  filer.Field("Loader").DefineString(Loader);
  filer.Field("Limit").DefineInteger(Limit);
  filer.Field("Metrics").DefineObject(metrics_);
  filer.Field("Active").DefineString(Active);
  filer.Field("Locations").DefineObject(locations_);
  filer.Field("Sidebar").DefineBoolean(Sidebar);
  filer.Field("Sound").DefineBoolean(Sound);
  filer.Field("Storages").DefineObject(storages_);
  filer.Field("Last Report").DefineObject(last_report_);
  filer.Field("LastSimpleReport").DefineObject(last_simple_report_);
  filer.Field("LastSessionReport").DefineObject(last_session_report_);
  filer.Field("Drilldowns").DefineObject(drilldowns_);
  filer.Field("Charts").DefineObject(charts_);
  filer.Field("Logo").DefineString(Logo);
  filer.Field("Company").DefineString(Company);
  filer.Field("HideFilters").DefineBoolean(HideFilters);
  filer.Field("Emails").DefineObject(emails_);
  filer.Field("Sessions").DefineInteger64(Sessions);
  filer.Field("Fields").DefineObject(fields_);
  filer.Field("Ignore").DefineBoolean(Ignore);
  filer.Field("Export").DefineObject(export_);
  filer.Field("ShowFind").DefineBoolean(ShowFind);
  filer.Field("ShowChart").DefineBoolean(ShowChart);
  filer.Field("ShowContent").DefineBoolean(ShowContent);
  filer.Field("QuickAnalysis").DefineBoolean(QuickAnalysis);
  filer.Field("Toolbar").DefineObject(toolbar_);
  filer.Field("SyncData").DefineBoolean(SyncData);
  filer.Field("WindowLeft").DefineInteger(WindowLeft);
  filer.Field("WindowTop").DefineInteger(WindowTop);
  filer.Field("WindowWidth").DefineInteger(WindowWidth);
  filer.Field("WindowHeight").DefineInteger(WindowHeight);
  filer.Field("WindowMaximised").DefineBoolean(WindowMaximised);
  filer.Field("LastStorage").DefineString(LastStorage);
  DefineOptional(filer);
}

// Reads the tail of the file by the type of the next value, not by its key. When the type does not
// match, nothing is consumed, the member keeps its value and the same stored value is offered to
// the next test. The order is therefore part of the format: a key inserted in the middle, or two
// neighbours swapped, would make older files fill the wrong members. A new key belongs at the end,
// with a test of its own.
void TSettings::DefineOptional(TAdvFiler& filer) {
  using T = TAdvFilerType;
  if (Follows(filer, T::String)) filer.Field("Font").DefineString(Font);
  if (IntegerFollows(filer)) {
    // One test stands for five values, so a file that has the first colour must have the other
    // four.
    filer.Field("ColourDark").DefineCardinal(ColourDark);
    filer.Field("ColourPale").DefineCardinal(ColourPale);
    filer.Field("ColourNormal").DefineCardinal(ColourNormal);
    filer.Field("ColourTaskpadBack").DefineCardinal(ColourTaskpadBack);
    filer.Field("ColourTaskpadHeader").DefineCardinal(ColourTaskpadHeader);
  }
  if (Follows(filer, T::Object)) {
    // Cut before the field is defined, so of 13 entries the first 10 are written. On reading, this
    // touches only the list held so far; a longer list from the file is cut at the next save.
    if (find_mru_->Count() > kFindMRUKept) find_mru_->SetCount(kFindMRUKept);
    filer.Field("FindMRU").DefineObject(find_mru_);
  }
  if (Follows(filer, T::Object)) filer.Field("SummarySort").DefineObject(summary_sort_);
  // Four Booleans in a row can be told apart only by their position. A file that ends after two of
  // them sets AnalysisOnOpen and ShowUnassignedList, and the next two members keep their defaults.
  if (Follows(filer, T::Boolean)) filer.Field("AnalysisOnOpen").DefineBoolean(AnalysisOnOpen);
  if (Follows(filer, T::Boolean)) {
    filer.Field("ShowUnassignedList").DefineBoolean(ShowUnassignedList);
  }
  if (Follows(filer, T::Boolean)) filer.Field("HideAllGuides").DefineBoolean(HideAllGuides);
  if (Follows(filer, T::Boolean)) filer.Field("ShowSaveOnClose").DefineBoolean(ShowSaveOnClose);
  if (Follows(filer, T::Object)) filer.Field("DontShow").DefineObject(dont_show_);
  if (Follows(filer, T::Object)) filer.Field("SavedAnalyses").DefineObject(saved_analyses_);
  // The Boolean announces the whole group: the four strings after it are read without a test, so
  // they have to be stored together with it.
  if (Follows(filer, T::Boolean)) {
    filer.Field("SplitUserFolder").DefineBoolean(SplitUserFolder);
    filer.Field("SplitFolder").DefineString(SplitFolder);
    filer.Field("LastStorageSplit").DefineString(LastStorageSplit);
    filer.Field("LastSplitCriteria").DefineString(LastSplitCriteria);
    filer.Field("LastSplitAliases").DefineString(LastSplitAliases);
  }
  // Tested on its first Boolean only, as the split group is; the integer at its end separates it
  // from the Booleans that follow.
  if (Follows(filer, T::Boolean)) {
    filer.Field("ShowDrilldownParams").DefineBoolean(ShowDrilldownParams);
    filer.Field("ShowDetailParams").DefineBoolean(ShowDetailParams);
    filer.Field("PersistParamChanges").DefineBoolean(PersistParamChanges);
    filer.Field("PersistParamChangesIndex").DefineInteger(PersistParamChangesIndex);
  }
  if (Follows(filer, T::Boolean)) {
    filer.Field("CheckUpdatesOnStartup").DefineBoolean(CheckUpdatesOnStartup);
  }
  if (Follows(filer, T::Boolean)) {
    filer.Field("UnassignedRunOnStorages").DefineBoolean(UnassignedRunOnStorages);
  }
  if (Follows(filer, T::Boolean)) {
    filer.Field("ShowEmbeddedBarCharts").DefineBoolean(ShowEmbeddedBarCharts);
  }
  if (Follows(filer, T::Boolean)) filer.Field("ProfileOnImport").DefineBoolean(ProfileOnImport);
  if (Follows(filer, T::Integer)) filer.Field("PageThreshold").DefineInteger(PageThreshold);
  if (Follows(filer, T::String)) filer.Field("ReportDescription").DefineString(ReportDescription);
  if (Follows(filer, T::String)) filer.Field("ReportStyle").DefineString(ReportStyle);
  if (Follows(filer, T::Boolean)) {
    filer.Field("DockStripCollapsed").DefineBoolean(DockStripCollapsed);
  }
  if (Follows(filer, T::Integer64)) {
    filer.Field("MaxEmailAttachmentSize").DefineInteger64(MaxEmailAttachmentSize);
  }
  if (Follows(filer, T::Boolean)) filer.Field("AnonymiseUsers").DefineBoolean(AnonymiseUsers);
  if (Follows(filer, T::String)) filer.Field("NewsAddress").DefineString(NewsAddress);
  // Stands outside the type test, so it is applied on each pass. Only the exact former address is
  // dropped; one the user entered stays.
  if (NewsAddress == kFormerDefaultNewsAddress) NewsAddress.clear();
}

// Replaces the rule for all settings objects; an empty function switches ApplyFont off again.
void TSettings::SetFontRule(TFontRule rule) { FontRule() = std::move(rule); }

void TSettings::ApplyFont(QWidget& control) const {
  if (FontRule()) FontRule()(control, Font);
}
