#pragma once

// TSettings: every setting of the analysis program, stored as the object
// "Settings" of the settings file (the application object in the XML form
// of the filer). The keys, in the order of the file, are the stored format:
//
//   "Paths" Object (TPaths: the user-data folders), "Volume", "Folder",
//   "Loader" String, "Limit" Integer, "Metrics" Object, "Active" String,
//   "Locations" Object, "Sidebar", "Sound" Boolean, "Storages" Object,
//   "Last Report", "LastSimpleReport", "LastSessionReport" Object (report
//   tasks), "Drilldowns" Object, "Charts" Object, "Logo", "Company" String,
//   "HideFilters" Boolean, "Emails" Object, "Sessions" Integer64, "Fields"
//   Object, "Ignore" Boolean, "Export" Object, "ShowFind", "ShowChart",
//   "ShowContent", "QuickAnalysis" Boolean, "Toolbar" Object, "SyncData"
//   Boolean, "WindowLeft", "WindowTop", "WindowWidth", "WindowHeight"
//   Integer, "WindowMaximised" Boolean, "LastStorage" String;
//
// then the optional keys, each read only when the next value has its type
// (files of earlier versions end sooner), all written:
//
//   "Font" String; "ColourDark", "ColourPale", "ColourNormal",
//   "ColourTaskpadBack", "ColourTaskpadHeader" (Cardinal written as an
//   Integer; the five are read together when an Integer, Integer16 or
//   Integer8 follows); "FindMRU" Object (cut to its first 10 entries before
//   it is written); "SummarySort" Object; "AnalysisOnOpen",
//   "ShowUnassignedList", "HideAllGuides", "ShowSaveOnClose" Boolean;
//   "DontShow", "SavedAnalyses" Object; "SplitUserFolder" Boolean with
//   "SplitFolder", "LastStorageSplit", "LastSplitCriteria",
//   "LastSplitAliases" String (read together); "ShowDrilldownParams" Boolean
//   with "ShowDetailParams", "PersistParamChanges" Boolean and
//   "PersistParamChangesIndex" Integer (read together);
//   "CheckUpdatesOnStartup", "UnassignedRunOnStorages",
//   "ShowEmbeddedBarCharts", "ProfileOnImport" Boolean; "PageThreshold"
//   Integer; "ReportDescription", "ReportStyle" String; "DockStripCollapsed"
//   Boolean; "MaxEmailAttachmentSize" Integer64; "AnonymiseUsers" Boolean;
//   "NewsAddress" String (the feed the start page shows; empty: no news).
//
// Colours are Windows colour values (0x00BBGGRR). The e-mail settings hold
// a password: the file is written with mode 0600 (SettingsFiles.h).
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "foundation/persistence/AdvPersistents.h"

// Where the start page's news come from unless the settings say otherwise:
// nowhere, until the user sets a feed.
inline constexpr const char* kDefaultNewsAddress = "";
// The default of earlier builds, a host that never answered: read as no
// address, so that a settings file they wrote shows no lasting error.
inline constexpr const char* kFormerDefaultNewsAddress = "https://news.vorlex.example/tallador.xml";

class QWidget;
class TAdvStringMatch;
class TAdvStrings;
class TChartSettings;
class TDrilldownTask;
class TDrilldownTasks;
class TEmailSettings;
class THitFields;
class TInputTask;
class TLocations;
class TMetrics;
class TPaths;
class TPublishTask;
class TReportTask;
class TStringSet;
class TToolbarSettings;

// What the defaults of the settings take from the program around them (the
// application object provides it; tests give their own).
class TSettingsEnvironment {
 public:
  virtual ~TSettingsEnvironment() = default;
  // The product title ("Vorlex Tallador Ambertin 4.3").
  virtual std::string Title() const = 0;
  // The default of "Loader" ("Vorlex").
  virtual std::string DefaultLoaderName() const = 0;
  // The primary screen's size in pixels (0 by 0 without one), for the window placement.
  virtual void ScreenSize(int32_t& width, int32_t& height) const = 0;
  // Adds the default "SummarySort" pairs (drilldown name to the caption of
  // its default view's sort column) to `sort`, which is empty.
  virtual void AddSummarySortDefaults(TAdvStringMatch& sort) const = 0;
};

// The defaults of the five colour keys (Windows colour values).
inline constexpr uint32_t kDefaultColourDark = 0x463939;
inline constexpr uint32_t kDefaultColourPale = 0xF5F3F3;
inline constexpr uint32_t kDefaultColourNormal = 0xA99696;
inline constexpr uint32_t kDefaultColourTaskpadBack = 0x957B7B;
inline constexpr uint32_t kDefaultColourTaskpadHeader = 0xA99696;

// Whether the named user-data folder belongs to the installed program
// ("Loaders", "Scripts"): the settings never store its folder, so no dialog
// offers to change it.
bool IsProgramOwnedFolder(std::string_view name);

class TSettings : public TAdvPersistent {
  ADV_CLASS(TSettings, TAdvPersistent)

  TSettings();

  // The environment the defaults read (borrowed; it must outlive the
  // settings' SetDefaults calls). None: SetDefaults raises.
  void SetEnvironment(const TSettingsEnvironment* environment) { environment_ = environment; }

  // Owned members (see the header for their keys).
  TPaths& Paths() const { return *paths_; }
  TPaths& ProgramPaths() const { return *program_paths_; }  // not stored
  TStringSet& Storages() const { return *storages_; }
  TDrilldownTask& Drilldowns() const { return *drilldowns_; }
  TInputTask& InputTask() const { return *input_task_; }  // not stored
  TReportTask& LastReport() const { return *last_report_; }
  TReportTask& LastSimpleReport() const { return *last_simple_report_; }
  TReportTask& LastSessionReport() const { return *last_session_report_; }
  TMetrics& Metrics() const { return *metrics_; }
  TChartSettings& Charts() const { return *charts_; }
  TEmailSettings& Emails() const { return *emails_; }
  THitFields& Fields() const { return *fields_; }
  TPublishTask& Export() const { return *export_; }
  TLocations& Locations() const { return *locations_; }
  TToolbarSettings& Toolbar() const { return *toolbar_; }
  TAdvStrings& FindMRU() const { return *find_mru_; }
  TAdvStringMatch& SummarySort() const { return *summary_sort_; }
  TDrilldownTasks& SavedAnalyses() const { return *saved_analyses_; }
  TStringSet& DontShow() const { return *dont_show_; }

  // Plain values, named as their keys.
  std::string Volume;
  std::string Folder;
  std::string Loader;
  int32_t Limit = 5;
  std::string Active;
  bool Sidebar = false;
  bool Sound = true;
  std::string Logo;
  std::string Company;
  bool HideFilters = false;
  int64_t Sessions = 300000;
  bool Ignore = false;
  bool ShowFind = true;
  bool ShowChart = true;
  bool ShowContent = true;
  bool QuickAnalysis = true;
  bool SyncData = false;
  int32_t WindowLeft = 0;
  int32_t WindowTop = 0;
  int32_t WindowWidth = 900;
  int32_t WindowHeight = 756;
  bool WindowMaximised = false;
  std::string LastStorage;
  std::string Font;
  uint32_t ColourDark = 0;
  uint32_t ColourPale = 0;
  uint32_t ColourNormal = 0;
  uint32_t ColourTaskpadBack = 0;
  uint32_t ColourTaskpadHeader = 0;
  bool AnalysisOnOpen = true;
  bool ShowUnassignedList = true;
  bool HideAllGuides = false;
  bool ShowSaveOnClose = true;
  bool SplitUserFolder = false;
  std::string SplitFolder;
  std::string LastStorageSplit;
  std::string LastSplitCriteria;
  std::string LastSplitAliases;
  bool ShowDrilldownParams = true;
  bool ShowDetailParams = true;
  bool PersistParamChanges = true;
  int32_t PersistParamChangesIndex = 0;
  bool CheckUpdatesOnStartup = true;
  bool UnassignedRunOnStorages = true;
  bool ShowEmbeddedBarCharts = true;  // set here; SetDefaults leaves it
  bool ProfileOnImport = false;
  int32_t PageThreshold = 10;
  std::string ReportDescription;
  std::string ReportStyle;
  bool DockStripCollapsed = false;
  int64_t MaxEmailAttachmentSize = 0;
  bool AnonymiseUsers = false;
  std::string NewsAddress{kDefaultNewsAddress};

  // Every default: both folder tables and the storage list emptied, the
  // members reset to their own defaults, the navigation history, the find
  // list and the summary sort emptied and the sort then filled from the
  // environment, every plain value as the header's table.
  void SetDefaults();

  // Lists the keys in the file's order. The stored "Paths" replaces the
  // user-data table computed before the file was read, but a name the file
  // lacks keeps its computed folder, and "Loaders" and "Scripts" always do:
  // they belong to the installed program, and a stored copy would go stale
  // or choose which libraries the program loads.
  void Define(TAdvFiler& filer) override;

  // Gives `control` and everything inside it the settings font, through the
  // font rule installed by the forms layer (nothing while none is).
  using TFontRule = std::function<void(QWidget& control, const std::string& face)>;
  static void SetFontRule(TFontRule rule);
  void ApplyFont(QWidget& control) const;

 protected:
  ~TSettings() override;

 private:
  void DefineOptional(TAdvFiler& filer);
  void SetWindowDefaults();

  const TSettingsEnvironment* environment_ = nullptr;
  TRef<TPaths> paths_;
  TRef<TPaths> program_paths_;
  TRef<TStringSet> storages_;
  TRef<TDrilldownTask> drilldowns_;
  TRef<TInputTask> input_task_;
  TRef<TReportTask> last_report_;
  TRef<TReportTask> last_simple_report_;
  TRef<TReportTask> last_session_report_;
  TRef<TMetrics> metrics_;
  TRef<TChartSettings> charts_;
  TRef<TEmailSettings> emails_;
  TRef<THitFields> fields_;
  TRef<TPublishTask> export_;
  TRef<TLocations> locations_;
  TRef<TToolbarSettings> toolbar_;
  TRef<TAdvStrings> find_mru_;
  TRef<TAdvStringMatch> summary_sort_;
  TRef<TDrilldownTasks> saved_analyses_;
  TRef<TStringSet> dont_show_;
};
