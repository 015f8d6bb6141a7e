#pragma once

// TwizTemplate ("Report Wizard"): fills a report task with what a report
// run needs: the report type (a template of the catalogue, a comparison of
// up to four drilldown levels, or user or site sessions), the storages, the
// template's criteria reviewed page by page, the chart and overview options
// of the generated layouts, the filters, and the export wizard's document
// and publishing. The caller runs the task through the template module.
//
// The pages work on the task given (Task, a TReportTask); in the
// interactive mode the storages, parameters and report type the pages
// start from are those of the starting task, a copy taken when the wizard
// begins. The filter pages keep the filtered wizard's copy until Finish.
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/objects/AdvObjects.h"
#include "views/reports/ExportWizards.h"
#include "views/reports/TemplateWizardRules.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolBar;
class TBatchTask;
class TElement;
class TLevels;
class TQelImageList;
class TQelItem;
class TQelView;
class TReport;
class TReportParam;
class TReportTask;
class TSettings;
class TSimpleReport;
class TStorage;
class TStorages;
class TTemplates;
class TfmeSelectParams;
class TfmeSelectStorages;
class TfmeSelectTemplates;
class TfmeTemplateOptions;

class TwizTemplate : public TwizExport {
  Q_OBJECT
 public:
  explicit TwizTemplate(QWidget* owner = nullptr);
  ~TwizTemplate() override;

  // Set before Execute. From the docks, and for a new report item of a
  // batch task, the wizard is interactive.
  bool Interactive = false;
  // For a new report item of a batch task: the viewer option is disabled
  // and unticked.
  bool NoDisplay = false;
  // The catalogue index of the template chosen at the start; -1 none.
  int32_t Preselected = -1;
  // The batch task the storage frame offers the names of; borrowed.
  const TBatchTask* BatchTask = nullptr;

  // Where the pages find what they offer; borrowed, the running
  // application's by default.
  void SetTemplates(TTemplates* templates) { templates_ = templates; }
  void SetStorages(TStorages* storages) { storages_ = storages; }
  void SetSettings(TSettings* settings) { settings_ = settings; }
  void SetDrilldowns(TDrilldowns* drilldowns);
  // The analysis whose current level offers unnamed items to
  // "Select Specific".
  void SetLevels(TLevels* levels) { levels_ = levels; }

  TReportTask* ReportTask() const;
  // The parameter shown by the criteria pages; none.
  TReportParam* CurrentParam() const;
  int32_t ParamIndex() const { return param_index_; }
  const TSpecificItems& SpecificItems() const { return specific_; }
  uint8_t ChosenReportType() const;

  // Chooses the template at the catalogue index (a new slot of the list's
  // clicks): the document name and subject are emptied.
  void ChooseTemplate(int32_t index);
  // Chooses no template.
  void rbNewClick();
  // Deletes in the template list after its question; the choice stays on
  // its template while that remains, else none is chosen.
  void btnDeleteClick();

  TVorInnerPage* pgReportType;
  QRadioButton* rbTypeTemplate;
  QRadioButton* rbTypeComparison;
  QRadioButton* rbTypeSession;

  TVorInnerPage* pgStorages;
  TfmeSelectStorages* fmeStorages1;

  TVorInnerPage* pgTemplate;
  TfmeSelectTemplates* fmeTemplates;
  TQelCheckBox* cbxReviewCriteria;

  TVorInnerPage* pgTemplateOptions;
  TfmeTemplateOptions* fmeTemplateOptions;

  TVorInnerPage* pgSimple;
  TQelCheckBox* cbxLevel[kComparisonLevels];
  QComboBox* cbLevel[kComparisonLevels];
  QLabel* lblAliases;
  QComboBox* cbAlias[kComparisonLevels];

  TVorInnerPage* pgSession;
  QRadioButton* rbUserSession;
  TQelCheckBox* cbxUserSsnSites;
  TQelCheckBox* cbxUserSsnDept;
  QRadioButton* rbSiteSession;
  TQelCheckBox* cbxSiteSsnDept;

  TVorInnerPage* pgProperties;
  TQelCheckBox* cbxOrgOview;
  TQelCheckBox* cbxDrillOview;
  TQelCheckBox* cbxCharts;
  QComboBox* cbChartType;
  QComboBox* cbChartItems;
  TQelCheckBox* cbxChart3D;

  TVorInnerPage* pgSelectParam;
  TfmeSelectParams* fmeSelectParams1;

  TVorInnerPage* pgSelectSpecific;
  QToolBar* tbSpecific;
  QAction* btnSpecificAdd;
  QAction* btnSpecificEdit;
  QAction* btnSpecificDelete;
  QAction* btnSpecificAll;
  QAction* btnSpecificNone;
  QAction* btnSpecificInvert;
  TQelView* hvSpecific;
  TQelCheckBox* chkWildcards;

  // Page handlers, public for the tests' walks.
  void pgReportTypeEnter();
  void pgReportTypeNext();
  void pgStoragesEnter();
  void pgStoragesRefresh();
  void pgStoragesNext();
  void pgTemplateRefresh();
  void pgTemplateNext();
  void pgTemplateOptionsEnter();
  void pgTemplateOptionsRefresh();
  void pgTemplateOptionsNext();
  void pgSimpleRefresh();
  void pgSimpleNext();
  void pgSessionEnter();
  void pgSessionRefresh();
  void pgSessionNext();
  void pgPropertiesNext();
  void pgPropertiesBack();
  void pgSelectParamEnter();
  void pgSelectParamNext();
  void pgSelectParamBack();
  void pgSelectSpecificEnter();
  void pgSelectSpecificNext();
  void pgSelectSpecificBack();
  void pgSelectionBack();
  void cbxLevelClick(int32_t level);
  void DrilldownComboChange(int32_t level);
  void AliasComboChange(int32_t level);
  void cbChartItemsExit();
  // Select Specific's commands.
  void SpecificAdd();
  void SpecificEdit();
  void SpecificDelete();
  void SpecificAll();
  void SpecificNone();
  void SpecificInvert();
  void hvSpecificStateClick(int32_t row);
  void hvSpecificColumnClick();

 protected:
  void Initialise() override;
  void Finalise() override;
  void BeforeExecute() override;
  void AfterExecute() override;
  std::string GetSummaryText() override;
  void pgPeriodsNext() override;

 private:
  void BuildPages();
  void BuildReportTypePage();
  void BuildTemplatePages();
  void BuildSimplePage();
  void BuildSessionPage();
  void BuildPropertiesPage();
  void BuildParamPages();
  void WirePages();
  TVorPage* PageOf(TReportWizardPage page);
  // Keeps the user on `page` with the message.
  void RefuseOn(TVorPage* page, const std::string& message);

  // The comparison page.
  TComparisonLayout ComparisonLayoutShown() const;
  void FillLevels(int32_t from);
  void FillAliases();
  void LoadComparison(const TSimpleReport& layout);
  void UpdateSimpleControls();
  // The session page.
  TSessionChoice SessionChoiceShown() const;
  void LoadSession(const TSimpleReport& layout, uint8_t session_type);
  // Properties.
  void LoadProperties();
  void SaveProperties();
  // The template copy takes the generated layout's name.
  void NameGeneratedTemplate(const std::string& title);

  // The parameters of the template copy's elements; the next page.
  void BuildParameters(TVorPage* from);
  std::vector<std::string> ColumnsOf(std::string_view summary, std::string_view alias);
  void ShowParam();
  void StoreParam();
  bool ParamChoseNames(int32_t index) const;
  void ShowSpecific();
  void RefreshSpecific();
  void vewSpecificData(int32_t row, TQelItem& item);
  std::vector<std::string> LevelItems(std::string_view summary) const;
  std::vector<TStorage*> SelectedStorages() const;

  TTemplates* templates_ = nullptr;
  TStorages* storages_ = nullptr;
  TSettings* settings_ = nullptr;
  TDrilldowns* drilldowns_ = nullptr;
  TLevels* levels_ = nullptr;
  TRef<TReportTask> starting_;
  TRef<TReport> param_report_;
  std::vector<TElement*> param_elements_;
  int32_t param_index_ = -1;
  TSpecificItems specific_;
  std::string specific_noun_;
  std::string alias_shown_[kComparisonLevels];
  bool filling_ = false;
  // The save choices were on screen in this run; a choice the user never
  // saw does not rewrite the catalogue's templates.
  bool save_choice_shown_ = false;
  std::unique_ptr<TQelImageList> specific_ticks_;
};
