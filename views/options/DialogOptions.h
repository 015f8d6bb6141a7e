#pragma once

// TdlgOptions ("Options & Settings"): edits the application's settings on
// ten pages (General, Inputs, Summaries, Sorting, Charts, Publish, Email,
// Locations, Appearance, Reports). LoadControls copies the settings into
// the controls (OptionsValues.h holds the table), SaveControls copies them
// back after OK; the folders and the default sorts are edited on copies
// that SaveControls writes back, so Cancel leaves the settings as they
// were. OK first runs the checks in their order: the first failing one
// shows its message, selects its page, focuses its control and keeps the
// dialog open. The help topic follows the active page. Main thread only.

#include <memory>
#include <string>

#include <QPointer>

#include "controls/Dialogs.h"
#include "foundation/objects/AdvObjects.h"
#include "views/options/OptionsValues.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TAdvStringMatch;
class TCatalogue;
class TDrilldowns;
class TPaths;
class TQelView;
class TSettings;
class TfmeAppearance;
class TfmeEmail;
class TfmeTemplateOptions;

class TdlgOptions : public TdlgTallador {
  Q_OBJECT
 public:
  explicit TdlgOptions(QWidget* parent = nullptr);
  ~TdlgOptions() override;

  // What the dialog edits and reads, all borrowed; they must outlive the
  // dialog. Set before Execute. Without drilldowns the default-sort dialog
  // lists no summary.
  void SetSettings(TSettings* settings);
  void SetDrilldowns(TDrilldowns* drilldowns, TCatalogue* catalogue);
  // The application's family name (in captions) and the product title (in
  // the restart warning).
  void SetProductNames(const std::string& family_name, const std::string& title);

  int PageIndex() const;
  void SetPageIndex(int page);
  // The help topic of the active page.
  int32_t HelpContext() const;

  void LoadControls() override;
  void SaveControls() override;
  void UpdateControls() override;
  // The checks of OK; false (after showing the problem) keeps it open.
  bool FormCloseQuery();
  // The controls' values now.
  TOptionsValues Values() const;
  // The working copies (written back by SaveControls).
  TPaths& Paths() const { return *paths_; }
  TAdvStringMatch& Sorts() const { return *sorts_; }

  // Handlers.
  void DoRefresh();
  void pcOptionsChange();
  void btnLogoClick();
  void vewLocationsColumnClick(int column);
  void mnuModifyLocationClick();
  void hvSortingDblClick();
  void btnAddSortClick();
  void btnEditSortClick();
  void btnDeleteSortClick();
  void chkActiveClick();

  QTabWidget* pcOptions;
  // General.
  QComboBox* cboSizes;
  QComboBox* cboTimes;
  QCheckBox* chkSound;
  QCheckBox* chkSync;
  QCheckBox* cbxCheckForUpdatesOnStartup;
  QCheckBox* chkUnassigned;
  // Inputs.
  QCheckBox* chkLimited;
  QLineEdit* edtLimit;
  QCheckBox* chkProfileOnImport;
  QCheckBox* cbxAnonymiseUsers;
  // Summaries.
  QCheckBox* chkCostSize;
  QLineEdit* edtCostSize;
  QComboBox* cboCostSize;
  QComboBox* cboMeasures;
  QCheckBox* chkCostTime;
  QLineEdit* edtCostTime;
  QComboBox* cboCostTime;
  QComboBox* cboSessions;
  QLineEdit* edtPageThreshold;
  QCheckBox* chkPercent;
  QCheckBox* chkIncoming;
  QCheckBox* chkOutgoing;
  QCheckBox* chkSize;
  // Sorting.
  TQelView* hvSorting;
  QPushButton* btnAddSort;
  QPushButton* btnEditSort;
  QPushButton* btnDeleteSort;
  // Charts.
  QComboBox* cboChartType;
  QComboBox* cboKeep;
  QCheckBox* chkAxisXLabels;
  QCheckBox* chkAxisYLabels;
  QCheckBox* chk3DView;
  QCheckBox* chkColor;
  // Publish.
  QLineEdit* edtLogo;
  QPushButton* btnLogo;
  QLineEdit* edtCompany;
  QPlainTextEdit* memDescription;
  QComboBox* cboStyle;
  QCheckBox* chkHideFilters;
  // Email.
  TfmeEmail* fmeEmail;
  QLineEdit* edtMaxEmailSize;
  // Locations.
  TQelView* vewLocations;
  QMenu* pmLocations;
  QAction* mnuModifyLocation;
  // Appearance and Reports.
  TfmeAppearance* fmeAppearance;
  TfmeTemplateOptions* fmeTemplateOptions;

 protected:
  // Fills the drop-downs, the styles list and the captions with the
  // product's name.
  void Initialise() override;
  void done(int result) override;

 private:
  void BuildGeneralPage(QWidget* page);
  void BuildInputsPage(QWidget* page);
  void BuildSummariesPage(QWidget* page);
  void BuildSortingPage(QWidget* page);
  void BuildChartsPage(QWidget* page);
  void BuildPublishPage(QWidget* page);
  void BuildEmailPage(QWidget* page);
  void BuildLocationsPage(QWidget* page);
  void ConnectHandlers();
  void SetupLists();
  void ShowValues(const TOptionsValues& values);
  void UpdateLists();
  // Runs the default-sort dialog on the pair; false when cancelled.
  bool EditSort(std::string& summary, std::string& column, bool preset);
  std::string StylesFolder() const;

  TSettings* settings_ = nullptr;
  TDrilldowns* drilldowns_ = nullptr;
  TCatalogue* catalogue_ = nullptr;
  std::string family_name_ = "Tallador";
  std::string title_ = "Tallador";
  TRef<TPaths> paths_;
  TRef<TAdvStringMatch> sorts_;
};
