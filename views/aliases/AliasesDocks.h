#pragma once

// TdckAliases: the dock "Aliases". At "Aliases" the list of the catalogue's
// aliases, at "Aliases | <name>" the groups of that alias with, on the
// right, the unassigned list (the names seen in the open storages or in the
// open analysis that no group takes), at "Aliases | Guide" the guide. It
// adds, edits and deletes aliases and groups, opens, merges, saves and
// clears alias files, imports and exports an alias as CSV, resolves IP
// addresses into an alias and runs the troubleshooter.
//
// Every edit of the catalogue runs inside the aliases module's shared-files
// guard, so that a reload from the shared files waits and the change is
// published once. The unassigned list is built on a worker from copies of
// the alias, as a long action with progress and Stop; the dock is busy
// meanwhile, so nothing else touches the storages or the analysis.
//
// "Import Windows Users" runs the wizard set from outside
// (ImportWindowsUsers); while none is set the command stays hidden. Main
// thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "views/docks/DockDocuments.h"

class QAction;
class QLineEdit;
class QPushButton;
class QSplitter;
class TAliasesModule;
class TSummaries;
class TCatalogue;
class TGroupAliases;
class TQelImageList;
class TQelView;
class TReportModule;
class TResolveModule;
class TStoragesModule;
class TStringAlias;
class TdckAliases;
struct TAliasesPad;

// The Windows users wizard on `alias` of `catalogue`; answers whether it
// ended with OK (the alias then changed).
using TAliasesWindowsUsersWizard =
    std::function<bool(TdckAliases& dock, TCatalogue& catalogue, TGroupAliases& alias)>;

class TdckAliases : public TdckDocument {
  Q_OBJECT
 public:
  explicit TdckAliases(QWidget* parent = nullptr);
  ~TdckAliases() override;

  static TAliasesWindowsUsersWizard& ImportWindowsUsers();

  std::string DockName() const override { return "Aliases"; }
  std::string GetExtension() const override { return "Aliases"; }
  std::string GetFilter() const override;

  // The modules; by default the application's (tests give their own).
  void SetAliasesModule(TAliasesModule* module) { aliases_module_ = module; }
  void SetResolveModule(TResolveModule* module) { resolve_module_ = module; }
  void SetReportModule(TReportModule* module) { report_module_ = module; }
  void SetStoragesModule(TStoragesModule* module) { storages_module_ = module; }
  TAliasesModule* AliasesModule() const;
  TResolveModule* ResolveModule() const;
  TReportModule* ReportModule() const;
  TStoragesModule* StoragesModule() const;
  // The aliases module's catalogue; none without the module.
  TCatalogue* Catalogue() const;

  // The alias whose groups show; at the list the focused alias.
  TGroupAliases* CurrentAlias() const;
  // The alias the location names; none at the list and the guide.
  TGroupAliases* LocationAlias() const { return current_; }
  // ("Aliases", its name), or ("Aliases") for none; in the history.
  void SelectAlias(const TGroupAliases* alias);
  // The image of the drilldown the alias's first summary names; -1 none.
  int32_t AliasImage(const TGroupAliases& alias) const;

  // --- Refresh.
  void LoadControls() override;
  void SaveControls() override;
  void Deactivate() override;
  void UpdateControls() override;
  void RefreshTaskpad() override;
  void AddFixedLocations() override;
  int32_t GetLocationIndex() const override;
  std::string GetLocationText() const override;
  void LocationSelected(int32_t index) override;
  void GoDown() override;
  void DoGuideLink(const std::string& link) override;
  void DoDefaultAction() override { AddAlias(); }

  // --- The long actions: the resolve module's progress.
  void BeginAction() override;
  void EndAction() override;
  double GetProgress() override;
  void ProgressUpdated() override;
  void StopAction() override;

  // --- Document steps.
  bool DoNew() override;
  bool OpenFile(const std::string& file) override;
  bool SaveFile(const std::string& file) override;
  bool DoAdd() override;
  bool DoEdit() override;
  bool DoDelete() override;

  // --- Operations; each answers whether the catalogue changed.
  bool AddAlias();
  bool EditAlias();
  bool DeleteAliases();
  bool EditGroup(int32_t index, int32_t item_index);
  bool ClearGroups();
  bool FindInAlias();
  bool ImportCsv();
  bool ImportCsvFile(const std::string& file);
  bool ExportCsv();
  bool ImportWindowsUsersClick();
  bool ResolveIPs();
  bool Troubleshoot();
  // The unassigned list built anew; false when cancelled or not built.
  bool BuildUnassignedList();
  void ShowUnassigned();
  void HideUnassigned();
  void ToggleUnassigned();
  void RefreshUnassigned();
  bool UnassignedShown() const { return unassigned_shown_; }
  const std::vector<std::string>& Unassigned() const { return unassigned_; }
  // The unassigned actions.
  bool AddUnassignedToGroup();
  bool AddUnassignedAsGroup();
  bool AddUnassignedAsGroups();
  // What the task pad shows, from the present state.
  TAliasesPad PadState() const;

  // --- Handlers.
  void mnuAddAliasesClick();
  void mnuEditAliasesClick();
  void mnuDeleteAliasesClick();
  void mnuDeleteAllClick();
  void mnuFindClick();
  void mnuImportClick();
  void mnuExportClick();
  void mnuImportWindowsClick();
  void mnuResolveIPsClick();
  // The focus left the middle panel for a control outside it.
  void pnlMiddleExit();
  void mnuValidateClick();
  void mnuShowUnassignedClick();
  void RefreshUnassignedClick();
  void vewUnassignedDblClick();
  void mnuUnassignedAddClick();
  void mnuUnassignedMultiClick();
  void btnFindClick();
  void btnFindClearClick();
  void btnInformationClickAliases();

  TQelView* vewAliases;
  TQelView* vewGroups;
  QSplitter* splUnassigned;
  QWidget* pnlUnassigned;
  QLineEdit* edtUnassignFilter;
  QPushButton* btnFind;
  QPushButton* btnFindClear;
  TQelView* vewUnassigned;
  QMenu* pmAliases;
  QAction* mnuDrilldown;
  QAction* mnuAliasAdd;
  QAction* mnuAliasEdit;
  QAction* mnuAliasDelete;
  QMenu* pmUnassigned;
  QAction* mnuUnassignedToGroup;
  QAction* mnuUnassignedAsGroup;
  QAction* mnuUnassignedAsGroups;

 protected:
  void Initialise() override;
  void Finalise() override;

 private:
  // The dock busy for the scope's life.
  class TAliasesBusy {
   public:
    explicit TAliasesBusy(TdckAliases& dock) : dock_(dock) { dock_.SetBusy(true); }
    ~TAliasesBusy() { dock_.SetBusy(false); }
    TAliasesBusy(const TAliasesBusy&) = delete;
    TAliasesBusy& operator=(const TAliasesBusy&) = delete;

   private:
    TdckAliases& dock_;
  };

  void BuildTaskpad();
  void BuildViews();
  void BuildUnassignedPane();
  void ConnectViews();
  void ApplyPad(const TAliasesPad& pad);
  void RefreshAliasRows();
  void RefreshGroupRows();
  // Runs `edit` inside the module's shared-files guard; the guard is
  // lowered also when it raises. Answers what `edit` answers.
  bool Guarded(const std::function<bool()>& edit);
  // The selected rows of a view, ascending.
  static std::vector<int32_t> SelectedRowsOf(const TQelView& view);
  std::vector<std::string> SelectedUnassigned() const;
  void RemoveUnassigned(const std::vector<std::string>& texts);
  void ShowUnassignedRows();
  // The names of `summary` for the unassigned list, from the open storages
  // or the analysis' first level.
  void ReadUnassignedSource(bool from_analysis, std::string_view summary,
                            const std::function<bool(std::string_view)>& take) const;
  // How many names ReadUnassignedSource hands over for `summary`.
  int64_t UnassignedSourceSize(bool from_analysis, std::string_view summary) const;
  // The analysis' first-level summary read for `summary` (a department
  // summary's members); none without one.
  TSummaries* UnassignedAnalysisSummaries(std::string_view summary) const;
  // After Up, Down, a change of location and the focus leaving the middle
  // panel: set exactly when the pane's command reads "Hide unassigned list".
  void RereadUnassignedShown();
  bool AnalysisOpen() const;
  bool StoragesOpen() const;
  // The drop of unassigned rows on the groups: on a row, or elsewhere.
  void DropUnassigned(QPoint point);

  TAliasesModule* aliases_module_ = nullptr;
  TResolveModule* resolve_module_ = nullptr;
  TReportModule* report_module_ = nullptr;
  TStoragesModule* storages_module_ = nullptr;
  TGroupAliases* current_ = nullptr;
  std::vector<std::string> unassigned_;
  std::vector<std::string> remembered_;  // unassigned texts of a new group
  std::string last_find_;
  bool adding_unassigned_ = false;
  bool unassigned_shown_ = false;
  bool building_unassigned_ = false;
  mutable std::mutex unassigned_status_lock_;
  std::string unassigned_status_;  // the worker's "Building from ..."
  std::unique_ptr<TQelImageList> ilTasks_;
  // The application-wide focus watch; cut first when the dock goes, so no
  // focus change during its teardown reaches a half-destroyed dock.
  QMetaObject::Connection focus_watch_;
};
