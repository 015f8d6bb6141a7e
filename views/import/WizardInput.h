#pragma once

// TwizInput: the import wizard. Before the shared filter pages it chooses
// the storage, the log format (the loader) and the log locations or, for a
// database import, an SQL server and its databases and tables. The caller
// sets the task (its filters are the import filters) and the mode, runs
// Execute and, after Finish, reads StoragePath, Loader, LoaderName, Inputs,
// the two boxes of the last page and the task's filters. The way between
// the first pages and the summary text are ImportFlows' rules.
//
// Main thread only, inside the wizard's modal window.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/objects/AdvObjects.h"
#include "views/filters/WizardFiltered.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class TAdvHTMLHelp;
class TBrowseModule;
class TDbLayer;
class TInputModule;
class TLoader;
class TLoaderEngine;
class TQelRadioButton;
class TSettings;
class TSqlHost;
class TStorage;
class TStorageInputs;
class TStorages;
class TStoragesModule;
class TfmeChooseFormat;
class TfmeChooseStorage;
class TfmeChooseStorageName;
class TfmeInputs;
class TfmeLocations;
class TfmeNewStorage;
struct TStoragePageState;
enum class TImportPage : uint8_t;

class TwizInput : public TwizFiltered {
  Q_OBJECT
 public:
  explicit TwizInput(QWidget* owner = nullptr);
  ~TwizInput() override;

  // Borrowed helpers, each taken from the running program when not set
  // before Initialise: the storages module (open storages, loader engine),
  // the settings, the input module, the browse module and the help.
  void SetStoragesModule(TStoragesModule* module) { storages_module_ = module; }
  void SetSettings(TSettings* settings) { settings_ = settings; }
  void SetInputModule(TInputModule* module) { input_module_ = module; }
  void SetBrowseModule(TBrowseModule* module) { browse_ = module; }
  void SetHelpObject(TAdvHTMLHelp* help) { help_ = help; }

  // Makes the access layer the database pages reach a server through: the
  // SQL Server layer when asked, else the MySQL one. Unset: the program's
  // own layers; a host that embeds the wizard may give another make.
  using TSqlLayerMaker = std::function<TRef<TDbLayer>(bool ms_sql)>;
  void SetSqlLayerMaker(TSqlLayerMaker maker) { sql_layer_maker_ = std::move(maker); }

  // Called once, right after creation: the format page lists the database
  // loaders (or the file loaders) and the titles follow the mode.
  void SetDatabaseMode(bool database);
  bool DatabaseMode() const { return database_mode_; }

  // The locations to import (the locations frame edits them); after a
  // database import's "Databases" page, the chosen tables.
  TStorageInputs& Inputs() const { return *inputs_; }
  // The server host while the database pages are open.
  TStorageInputs& SqlInputs() const { return *sql_inputs_; }
  // The chosen storage file's full path; may be set before Execute.
  std::string StoragePath;
  // The chosen loader's format name; from the settings' "Loader" at first.
  std::string LoaderName;
  TLoader* Loader() const { return loader_.get(); }
  // Takes a new reference to the loader (none clears it).
  void SetEditedObject(TLoader* loader);
  // The open storage of StoragePath; none for a storage not open.
  TStorage* ChosenStorage() const { return chosen_storage_; }
  bool ConnectionTested() const { return connection_tested_; }
  // Whether "Create a new storage for your log files" was chosen.
  bool NewStorageChosen() const;
  // The databases the last connection test listed.
  const std::vector<std::string>& TestedDatabases() const { return tested_databases_; }

  // The open storages and the storages folder.
  TStorages* Storages() const;
  TLoaderEngine* LoaderEngine() const;
  int32_t LoaderClassCount() const;

  bool Execute() override;

  // "Storage".
  TVorInnerPage* pgStorage;
  TfmeChooseStorage* fmeChooseStorage;
  TfmeNewStorage* fmeNewStorage;
  QWidget* pnlChooseStorageName;
  TfmeChooseStorageName* fmeChooseStorageName;
  // "Input Format" and "Vorlex Support".
  TVorInnerPage* pgFormats;
  TfmeChooseFormat* fmeChooseFormat;
  TVorInnerPage* pgSupport;
  QLabel* lblSupport1;
  QLabel* lblSupport2;
  QLabel* lblSupport3;
  QPushButton* btnEmailSupport;
  // "Input Location".
  TVorInnerPage* pgLocation;
  QWidget* pnlInputs;
  TfmeLocations* fmeLocations;
  // "SQL Server".
  TVorInnerPage* pgSqlServer;
  QLineEdit* edtServername;
  TQelRadioButton* rbWindows;
  TQelRadioButton* rbSQL;
  QLabel* lblUsername;
  QLineEdit* edtUsername;
  QLabel* lblPassword;
  QLineEdit* edtPassword;
  QLineEdit* edtSQLTimeout;
  QPushButton* btnTestAuthentication;
  QLabel* lblTestResult;
  // "Databases".
  TVorInnerPage* pgDatabase;
  TfmeInputs* fmeSqlInputs;
  QMenu* pmSqlInput;
  QAction* mnuSqlInputEnable;
  QAction* mnuSqlInputDisable;
  TQelRadioButton* rbSpecific;
  QLabel* lblSpecificHint;
  TQelRadioButton* rbMask;
  QLineEdit* edtDBMask;
  QLineEdit* edtTableMask;
  THTMLLabel* lblMaskHint;
  // "Custom Date Selection" additions.
  QDateEdit* dtpStartDate;
  QDateEdit* dtpEndDate;
  QPushButton* BitBtn1;
  QDateEdit* dtpSingle;
  QPushButton* btnAddDate;
  QPushButton* btnDeleteDate;
  // The last page.
  TQelCheckBox* chkImport;
  TQelCheckBox* chkAnalysis;

  // Handlers (also the scripted user's entry points in tests).
  void pgFirstNext();
  void pgStorageRefresh();
  void pgStorageNext();
  void pgFormatsEnter();
  void pgFormatsRefresh();
  void pgFormatsNext();
  void pgFormatsBack();
  void pgSupportRefresh();
  void pgLocationEnter();
  void pgLocationRefresh();
  void pgSqlServerRefresh();
  void pgSqlServerNext();
  void pgDatabaseEnter();
  void pgDatabaseNext();
  void pgLastBack();
  void btnPropertiesClick();
  void btnCustomClick();
  void vewFormatsSelect(int32_t row);
  void WhatsMyFormat1Click();
  void btnEmailSupportClick();
  void chkImportClick();
  void btnTestAuthenticationClick();
  void rbAuthenticationChange();
  void edtAuthenticationChange();
  void rbSpecificClick();
  void rbMaskClick();
  void pmSqlInputPopup();
  void mnuSqlInputEnableClick();
  void mnuSqlInputDisableClick();
  void btnAddDateClick();
  void btnAddSingleDateClick();
  void btnDeleteDateClick();
  void dtpStartDateChange();
  void dtpEndDateChange();
  void pgPeriodsNext() override;

  // The SQL Server loader is chosen (else the MySQL layer is used).
  bool IsMsSqlLoader() const;
  // The timeout box as seconds: 60 when it is not a number.
  int32_t TimeoutSeconds() const;
  // The host on "Databases"; none before "SQL Server" was left.
  TSqlHost* Host() const;

 protected:
  void Initialise() override;
  void Finalise() override;
  void BeforeExecute() override;
  void AfterExecute() override;
  void LoadCriteria() override;
  std::string GetSummaryText() override;

 private:
  void BuildStoragePage();
  void BuildFormatPages();
  void BuildLocationPage();
  void BuildSqlServerPage();
  void BuildDatabasePage();
  void BuildDateControls();
  void BuildLastPage();
  void WireImportHandlers();
  TSettings* Settings() const;
  // What the "Storage" page shows, for ImportFlows' rules.
  TStoragePageState StoragePageState() const;
  void UpdateStorageNext();
  void UpdateLocationMenu();
  void UpdateFormatButtons();
  void UpdateAuthentication();
  void UpdateTestButton();
  void MarkTestStale();
  void UpdateMaskEdits();
  void ToggleSqlEntry();
  // The display form of a storage path.
  std::string DisplayName(const std::string& path) const;
  // The page that stands for a step of ImportFlows.
  TVorPage* ImportPage(TImportPage step);
  // Moves on as Next does from the current page after `page` was chosen.
  void MoveTo(TVorPage* page);

  TRef<TStorageInputs> inputs_;
  TRef<TStorageInputs> sql_inputs_;
  TRef<TLoader> loader_;
  TStorage* chosen_storage_ = nullptr;
  bool database_mode_ = false;
  bool connection_tested_ = false;
  bool test_stale_ = true;
  bool support_requested_ = false;
  bool format_picked_ = false;
  // A layer of the maker's, or of the program's class for the loader.
  TRef<TDbLayer> NewSqlLayer(bool ms_sql) const;

  TRef<TDbLayer> test_layer_;
  TSqlLayerMaker sql_layer_maker_;
  std::vector<std::string> tested_databases_;
  std::vector<bool> tested_flags_;
  TStoragesModule* storages_module_ = nullptr;
  TSettings* settings_ = nullptr;
  TInputModule* input_module_ = nullptr;
  TBrowseModule* browse_ = nullptr;
  TAdvHTMLHelp* help_ = nullptr;
};
