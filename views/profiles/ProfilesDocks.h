#pragma once

// TdckProfiles: the dock "Profiles". At "Profiles" the list of the
// workspace's profiles (keyword classes), at "Profiles | Guide" the guide.
// It adds, edits and deletes profiles, finds keywords, opens, merges, saves
// and clears profile files, imports, merges and exports them as CSV, runs
// the troubleshooter, and re-applies changed profiles to the open analysis
// ("Apply profiles", in the Summaries dock).
//
// Every edit of the profiles runs inside the profiles module's shared-files
// guard, lowered also when the edit fails, so that a reload from the shared
// files waits and the change is published once. Editing a profile and
// cancelling leaves the profiles' modification time as it was, so "Rerun
// Analysis" shows only after a real change. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "views/docks/DockDocuments.h"

class TProfiles;
class TProfilesModule;
class TQelImageList;
class TQelView;
class TReportModule;
class TdckSummaries;
struct TProfilesPad;

class TdckProfiles : public TdckDocument {
  Q_OBJECT
 public:
  explicit TdckProfiles(QWidget* parent = nullptr);
  ~TdckProfiles() override;

  std::string DockName() const override { return "Profiles"; }
  std::string GetExtension() const override { return "Profiles"; }
  std::string GetDefaultFileName() const override;

  // The modules; by default the application's (tests give their own).
  void SetProfilesModule(TProfilesModule* module) { profiles_module_ = module; }
  void SetReportModule(TReportModule* module) { report_module_ = module; }
  TProfilesModule* ProfilesModule() const;
  TReportModule* ReportModule() const;
  // The profiles module's profiles; none without the module.
  TProfiles* Profiles() const;
  // The Summaries dock that "Apply profiles" runs in, once the dock group
  // has switched to it; by default the one among the main window's
  // children.
  std::function<TdckSummaries*()> SummariesDockSource;

  // --- Refresh.
  void Deactivate() override;
  void UpdateControls() override;
  void RefreshTaskpad() override;
  void AddFixedLocations() override;
  int32_t GetLocationIndex() const override;
  std::string GetLocationText() const override;
  void LocationSelected(int32_t index) override;
  void DoGuideLink(const std::string& link) override;
  void DoDefaultAction() override { DoAdd(); }

  // --- Document steps.
  bool DoNew() override;
  bool OpenFile(const std::string& file) override;
  bool SaveFile(const std::string& file) override;
  bool DoAdd() override;
  bool DoEdit() override;
  bool DoDelete() override;

  // --- Operations; each answers whether the profiles changed.
  // The profile at `index` in its dialog, focusing the include or exclude
  // at those indexes (-1 none).
  bool EditProfile(int32_t index, int32_t include_index, int32_t exclude_index);
  bool FindKeyword();
  bool ImportCsv();
  bool ImportCsvFile(const std::string& file);
  void ExportCsv();
  // A dropped ".Profiles" file (any case) is opened, any other imported.
  bool OpenDroppedFile(const std::string& file);
  bool Troubleshoot();
  // "Apply profiles": the open analysis made again in the Summaries dock,
  // with the application's ask-to-apply question off meanwhile.
  void ApplyProfiles();
  bool ApplyingProfiles() const { return applying_profiles_; }
  // What the task pad shows, from the present state.
  TProfilesPad PadState() const;
  bool RerunShown() const;

  // --- Handlers.
  void mnuFindClick();
  void mnuImportClick();
  void mnuExportClick();
  void mnuValidateClick();
  void mnuRunAnalysis();

  TQelView* vewProfiles;
  // Find (Ctrl+F) anywhere in the dock.
  QAction* mnuFind;

 protected:
  void Initialise() override;

 private:
  // The dock busy for the scope's life.
  class TProfilesBusy {
   public:
    explicit TProfilesBusy(TdckProfiles& dock) : dock_(dock) { dock_.SetBusy(true); }
    ~TProfilesBusy() { dock_.SetBusy(false); }
    TProfilesBusy(const TProfilesBusy&) = delete;
    TProfilesBusy& operator=(const TProfilesBusy&) = delete;

   private:
    TdckProfiles& dock_;
  };

  void BuildTaskpad();
  void BuildView();
  void ConnectView();
  void ApplyPad(const TProfilesPad& pad);
  void RefreshProfileRows();
  // Runs `edit` inside the module's shared-files guard; the guard is
  // lowered also when it raises. A true answer marks the profiles changed.
  bool Guarded(const std::function<bool()>& edit);
  std::vector<int32_t> SelectedRows() const;
  TdckSummaries* SummariesDock() const;

  TProfilesModule* profiles_module_ = nullptr;
  TReportModule* report_module_ = nullptr;
  std::string last_find_;
  bool applying_profiles_ = false;
  std::unique_ptr<TQelImageList> ilTasks_;
};
