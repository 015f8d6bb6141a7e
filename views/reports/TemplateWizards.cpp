// The report wizard's pages and their wiring; the handlers are in
// TemplateWizards_Flow.cpp and TemplateWizards_Specific.cpp.

#include "views/reports/TemplateWizards.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/AnalysisModules.h"
#include "app/ModuleHooks.h"
#include "app/Settings.h"
#include "app/Talladors.h"
#include "controls/CheckBoxes.h"
#include "controls/QelColumns.h"
#include "controls/QelImageLists.h"
#include "controls/QelView.h"
#include "controls/RowFinders.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "model/summaries/Levels.h"
#include "reports/tasks/ReportModules.h"
#include "reports/tasks/ReportTasks.h"
#include "reports/tasks/TemplateModules.h"
#include "reports/templates/Reports.h"
#include "views/filters/CheckStateImages.h"
#include "views/filters/ToolBarActions.h"
#include "views/import/StorageFrames.h"
#include "views/options/FrameTemplateOptions.h"
#include "views/templates/SelectParamsFrames.h"
#include "views/templates/SelectTemplatesFrames.h"

namespace {

// Indexed by level, 0 to 3. Each entry serves twice: as the caption of the level's check box and
// as the first part of the accessible names of its two combos. The array takes its size from
// kComparisonLevels, so raising that constant needs more captions here; a missing one would be a
// null pointer, which BuildSimplePage turns into a std::string.
constexpr const char* kReportWizardLevelCaptions[kComparisonLevels] = {"Level One", "Level Two",
                                                           "Level Three", "Level Four"};

// Qt makes radio buttons with the same parent exclude one another, so the choices of one question
// must be created on the same page body, and a second, independent question would need its own
// parent or a button group.
QRadioButton* NewReportWizardRadio(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QRadioButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

// The indent of 20 pixels sets the note in under the radio button it explains. Word wrap lets the
// long sentences follow the width of the page instead of forcing it wider.
QLabel* NewReportWizardNote(QWidget* parent, const char* name, const char* text) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setWordWrap(true);
  label->setIndent(20);
  return label;
}

// The accessible name matters because the combo has no caption of its own to be announced by. Like
// the other two helpers, it hands ownership to the Qt parent, so the returned pointer must not be
// deleted separately.
QComboBox* NewReportWizardCombo(QWidget* parent, const std::string& name,
                                const std::string& accessible) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(ToQString(name));
  combo->setAccessibleName(ToQString(accessible));
  return combo;
}

}  // namespace

// Looks up what the wizard works on, then builds the widgets. The application and both modules may
// each be absent, so the members set here need a null check before use. The pages are built in
// either case, but no handler is attached until Initialise calls WirePages.
TwizTemplate::TwizTemplate(QWidget* owner) : TwizExport(owner) {
  if (TTallador* app = TalladorApplication()) {
    settings_ = &app->Settings();
    if (TTemplateModule* module = TemplateModuleOf(*app)) {
      templates_ = module->Templates();
      storages_ = module->Storages();
      drilldowns_ = module->Drilldowns();
    }
    if (TReportModule* report = ReportModuleOf(*app)) levels_ = &report->Levels();
  }
  BuildPages();
}

// The view holds a raw pointer to the tick images owned by specific_ticks_. Members are destroyed
// before the base class deletes its child widgets, so without this call the view would outlive the
// images it points to.
TwizTemplate::~TwizTemplate() { hvSpecific->SetStates(nullptr); }

// Replaces both pointers together so that code reading either one sees the same drilldowns. The
// object is referred to, not copied, and must stay alive while the wizard uses it.
void TwizTemplate::SetDrilldowns(TDrilldowns* drilldowns) {
  drilldowns_ = drilldowns;
  Drilldowns = drilldowns;
}

// Creates the pages and their controls. The route between them is not decided here: WirePages sets
// the fixed neighbours and attaches the handlers that choose the others.
void TwizTemplate::BuildPages() {
  BuildReportTypePage();
  pgStorages = NewPage(pnlPages, "pgStorages", "Storages",
                       "Select which storages you wish to report upon.");
  fmeStorages1 = new TfmeSelectStorages(NewPageBody(pgStorages));
  fmeStorages1->setObjectName(QStringLiteral("fmeStorages1"));
  // The frame's parent is the page body, so the layout is installed on the body and stretches the
  // frame over it; installed on the frame itself it would disturb the frame's own contents.
  auto* storages_column = new QVBoxLayout(fmeStorages1->parentWidget());
  storages_column->setContentsMargins(0, 0, 0, 0);
  storages_column->addWidget(fmeStorages1);
  BuildTemplatePages();
  BuildSimplePage();
  BuildSessionPage();
  BuildPropertiesPage();
  BuildParamPages();
}

void TwizTemplate::BuildReportTypePage() {
  pgReportType =
      NewPage(pnlPages, "pgReportType", "Report Types", "Select the type of report you want to create");
  QWidget* body = NewPageBody(pgReportType);
  rbTypeTemplate = NewReportWizardRadio(body, "rbTypeTemplate", "&Template Report");
  rbTypeComparison = NewReportWizardRadio(body, "rbTypeComparison", "&Comparison Report");
  rbTypeSession = NewReportWizardRadio(body, "rbTypeSession", "&Session Based Report");
  // One type is ticked from the start, so the exclusive group has an answer even when the user
  // goes straight on.
  rbTypeTemplate->setChecked(true);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(rbTypeTemplate);
  column->addWidget(NewReportWizardNote(
      body, "lblTypeTemplate",
      "Use template reports to choose from a selection of useful reports created by Vorlex."));
  column->addWidget(rbTypeComparison);
  column->addWidget(NewReportWizardNote(
      body, "lblTypeComparison",
      "A comparison report will allow you to choose up to four individual items to report "
      "upon."));
  column->addWidget(rbTypeSession);
  column->addWidget(NewReportWizardNote(
      body, "lblTypeSession",
      "A session based report enables you to look at either user sessions or site sessions."));
  column->addStretch(1);
}

// Builds the template list and the criteria options together because the second page is an
// optional stop after the first: PageAfterTemplate goes there when the criteria are reviewed and
// otherwise straight to the filters.
void TwizTemplate::BuildTemplatePages() {
  pgTemplate = NewPage(pnlPages, "pgTemplate", "Templates", "Choose the template to run.");
  QWidget* body = NewPageBody(pgTemplate);
  fmeTemplates = new TfmeSelectTemplates(body);
  fmeTemplates->setObjectName(QStringLiteral("fmeTemplates"));
  cbxReviewCriteria = NewBox(body, "cbxReviewCriteria", "&Edit Template Settings");
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  // The stretch factor gives all spare height to the list, while the check box below keeps its
  // natural height.
  column->addWidget(fmeTemplates, 1);
  column->addWidget(cbxReviewCriteria);

  pgTemplateOptions = NewPage(pnlPages, "pgTemplateOptions", "Report Criteria Options",
                              "Select the desired report criteria options");
  QWidget* options_body = NewPageBody(pgTemplateOptions);
  fmeTemplateOptions = new TfmeTemplateOptions(options_body);
  fmeTemplateOptions->setObjectName(QStringLiteral("fmeTemplateOptions"));
  auto* options_column = new QVBoxLayout(options_body);
  options_column->setContentsMargins(0, 0, 0, 0);
  options_column->addWidget(fmeTemplateOptions);
}

// Lays the levels out as a grid: row 0 holds the heading above the alias column, and level i sits
// in row i + 1 with its tick, drilldown and alias from left to right. The combos stay empty here;
// their entries depend on the choices made in the higher levels.
void TwizTemplate::BuildSimplePage() {
  pgSimple = NewPage(pnlPages, "pgSimple", "Comparison Report",
                     "Select the drilldowns you want to report on");
  QWidget* body = NewPageBody(pgSimple);
  auto* grid = new QGridLayout(body);
  grid->setContentsMargins(0, 0, 0, 0);
  lblAliases = new QLabel(QStringLiteral("Aliases:"), body);
  lblAliases->setObjectName(QStringLiteral("lblAliases"));
  grid->addWidget(lblAliases, 0, 2);
  for (int32_t i = 0; i < kComparisonLevels; ++i) {
    // Object names count from 1 while the arrays count from 0: i = 0 gives cbxLevel1, cbLevel1 and
    // cbAlias1, and i = 3 gives cbxLevel4 and its companions.
    const std::string number = std::to_string(i + 1);
    cbxLevel[i] = NewBox(body, ("cbxLevel" + number).c_str(), kReportWizardLevelCaptions[i]);
    cbLevel[i] = NewReportWizardCombo(body, "cbLevel" + number,
                                      std::string(kReportWizardLevelCaptions[i]) + " drilldown");
    cbAlias[i] = NewReportWizardCombo(body, "cbAlias" + number,
                                      std::string(kReportWizardLevelCaptions[i]) + " aliases");
    grid->addWidget(cbxLevel[i], i + 1, 0);
    grid->addWidget(cbLevel[i], i + 1, 1);
    grid->addWidget(cbAlias[i], i + 1, 2);
  }
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(2, 1);
  // With four levels in rows 1 to 4, this is row 5, an empty row that takes the spare height and
  // keeps the controls together at the top.
  grid->setRowStretch(kComparisonLevels + 1, 1);
}

void TwizTemplate::BuildSessionPage() {
  pgSession = NewPage(pnlPages, "pgSession", "Session Based Report",
                      "Select which sessions you want to report on");
  QWidget* body = NewPageBody(pgSession);
  rbUserSession = NewReportWizardRadio(body, "rbUserSession", "&User session");
  cbxUserSsnSites = NewBox(body, "cbxUserSsnSites", "Show sites &visited in session");
  cbxUserSsnDept = NewBox(body, "cbxUserSsnDept", "&Group users into Departments");
  rbSiteSession = NewReportWizardRadio(body, "rbSiteSession", "S&ite session");
  cbxSiteSsnDept = NewBox(body, "cbxSiteSsnDept", "Group users into &Departments");
  // Both department boxes read the same on screen apart from their shortcut keys, so this one gets
  // a distinct accessible name to tell it from the user session's box.
  cbxSiteSsnDept->setAccessibleName(QStringLiteral("Group users into Departments (sites)"));
  // These two defaults agree with those of TSessionChoice, where site_session is false and
  // show_sites is true. Change them together.
  rbUserSession->setChecked(true);
  cbxUserSsnSites->SetChecked(true);
  auto* grid = new QGridLayout(body);
  grid->setContentsMargins(0, 0, 0, 0);
  // The radio buttons and notes span both columns, while the check boxes start in column 1. The
  // empty 20 pixels of column 0 therefore indent the boxes under the radio button they belong to.
  grid->setColumnMinimumWidth(0, 20);
  grid->addWidget(rbUserSession, 0, 0, 1, 2);
  grid->addWidget(NewReportWizardNote(
                      body, "lblUserSession",
                      "A user session report will show you how long a user spent browsing in "
                      "total."),
                  1, 0, 1, 2);
  grid->addWidget(cbxUserSsnSites, 2, 1);
  grid->addWidget(cbxUserSsnDept, 3, 1);
  grid->addWidget(rbSiteSession, 4, 0, 1, 2);
  grid->addWidget(NewReportWizardNote(
                      body, "lblSiteSession",
                      "A site session report will show you how long a user spent visiting each "
                      "site."),
                  5, 0, 1, 2);
  grid->addWidget(cbxSiteSsnDept, 6, 1);
  grid->setRowStretch(7, 1);
}

void TwizTemplate::BuildPropertiesPage() {
  pgProperties = NewPage(pnlPages, "pgProperties", "Report Properties",
                         "Customize the report output for your requirements");
  QWidget* body = NewPageBody(pgProperties);
  auto* overviews = new QGroupBox(QStringLiteral("Overviews"), body);
  overviews->setObjectName(QStringLiteral("gbxOverviews"));
  cbxOrgOview = NewBox(overviews, "cbxOrgOview", "Display &organization overview at start of report");
  cbxDrillOview = NewBox(overviews, "cbxDrillOview", "Display overview for each &level of drilldown");
  auto* overview_column = new QVBoxLayout(overviews);
  overview_column->addWidget(cbxOrgOview);
  overview_column->addWidget(cbxDrillOview);
  auto* charts = new QGroupBox(QStringLiteral("Charts"), body);
  charts->setObjectName(QStringLiteral("gbxCharts"));
  cbxCharts = NewBox(charts, "cbxCharts", "Show &charts");
  auto* type_label = new QLabel(QStringLiteral("Chart &Type"), charts);
  type_label->setObjectName(QStringLiteral("lblChartType"));
  cbChartType = NewReportWizardCombo(charts, "cbChartType", "Chart Type");
  for (const std::string& name : ReportChartTypeNames()) cbChartType->addItem(ToQString(name));
  // A label's shortcut key works through its buddy: without this, the underlined letter in the
  // label would not move the focus to the combo.
  type_label->setBuddy(cbChartType);
  auto* items_label = new QLabel(QStringLiteral("# &Items"), charts);
  items_label->setObjectName(QStringLiteral("lblChartItems"));
  cbChartItems = NewReportWizardCombo(charts, "cbChartItems", "# Items");
  // The user may type a count as well as pick one, so the text is free and has to go through
  // ReportChartItems: "Show 10" gives 10, and text without a digit gives 25. This must also come
  // before lineEdit() is used below, since a combo that is not editable has no line edit and
  // returns null.
  cbChartItems->setEditable(true);
  for (const std::string& entry : ReportChartItemEntries()) cbChartItems->addItem(ToQString(entry));
  // In an editable combo the focus lands in the inner line edit, so the accessible name given to
  // the combo is repeated there.
  cbChartItems->lineEdit()->setAccessibleName(QStringLiteral("# Items"));
  items_label->setBuddy(cbChartItems);
  cbxChart3D = NewBox(charts, "cbxChart3D", "&3D View (Pie chart only)");
  auto* chart_grid = new QGridLayout(charts);
  chart_grid->addWidget(cbxCharts, 0, 0, 1, 2);
  chart_grid->addWidget(type_label, 1, 0);
  chart_grid->addWidget(cbChartType, 1, 1);
  chart_grid->addWidget(items_label, 2, 0);
  chart_grid->addWidget(cbChartItems, 2, 1);
  chart_grid->addWidget(cbxChart3D, 3, 0, 1, 2);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(overviews);
  column->addWidget(charts);
  column->addStretch(1);
}

// Builds one page for a parameter and one for its specific names. Both are used again for every
// parameter, with their contents changed on entry, so nothing about a particular parameter may be
// fixed here.
void TwizTemplate::BuildParamPages() {
  pgSelectParam = NewPage(pnlPages, "pgSelectParam", "Selection Parameters",
                          "Select the items to display in the report for this summary.");
  QWidget* body = NewPageBody(pgSelectParam);
  fmeSelectParams1 = new TfmeSelectParams(body);
  fmeSelectParams1->setObjectName(QStringLiteral("fmeSelectParams1"));
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(fmeSelectParams1);

  pgSelectSpecific = NewPage(pnlPages, "pgSelectSpecific", "Select Specific",
                             "Select the items that you wish to include");
  QWidget* specific_body = NewPageBody(pgSelectSpecific);
  tbSpecific = new QToolBar(specific_body);
  tbSpecific->setObjectName(QStringLiteral("tbSpecific"));
  tbSpecific->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // The inner function copies both this and the member pointer, because it runs on a later click,
  // long after the outer lambda and its arguments are gone.
  const auto tool = [this](const char* name, const char* caption, void (TwizTemplate::*command)()) {
    return AddToolBarAction(*tbSpecific, name, caption, [this, command] { (this->*command)(); });
  };
  btnSpecificAdd = tool("btnSpecificAdd", "Add", &TwizTemplate::SpecificAdd);
  btnSpecificEdit = tool("btnSpecificEdit", "Edit", &TwizTemplate::SpecificEdit);
  btnSpecificDelete = tool("btnSpecificDelete", "Delete", &TwizTemplate::SpecificDelete);
  tbSpecific->addSeparator();
  btnSpecificAll = tool("btnSpecificAll", "All", &TwizTemplate::SpecificAll);
  btnSpecificNone = tool("btnSpecificNone", "None", &TwizTemplate::SpecificNone);
  btnSpecificInvert = tool("btnSpecificInvert", "Invert", &TwizTemplate::SpecificInvert);
  hvSpecific = new TQelView(specific_body);
  hvSpecific->setObjectName(QStringLiteral("hvSpecific"));
  hvSpecific->setAccessibleName(QStringLiteral("Items to include"));
  hvSpecific->setFocusPolicy(Qt::StrongFocus);
  // Several rows can be selected at once, which is why TSpecificItems::Delete takes a list of rows
  // and not a single one.
  hvSpecific->SetMultiSelect(true);
  specific_ticks_ = MakeCheckStateImages(*hvSpecific);
  // The view receives a plain pointer and specific_ticks_ keeps the ownership. Whoever replaces or
  // frees the images must first detach them from the view, as the destructor does.
  hvSpecific->SetStates(specific_ticks_.get());
  hvSpecific->Columns()->AddColumn()->Width = 420;
  chkWildcards = NewBox(specific_body, "chkWildcards",
                        "Use &wildcard matching in the items.  eg. *, ? and []");
  auto* specific_column = new QVBoxLayout(specific_body);
  specific_column->setContentsMargins(0, 0, 0, 0);
  specific_column->setSpacing(2);
  specific_column->addWidget(tbSpecific);
  specific_column->addWidget(hvSpecific, 1);
  specific_column->addWidget(chkWildcards);
}

// Runs the base class first, then the frames, and wires the pages last, when the task, report and
// lists that the handlers work on exist.
void TwizTemplate::Initialise() {
  TwizExport::Initialise();
  fmeStorages1->RunInitialise();
  fmeTemplates->RunInitialise();
  fmeTemplateOptions->RunInitialise();
  fmeSelectParams1->RunInitialise();
  SetTitle("Report Wizard");
  pgFirst->SetTitle("Welcome to the Report Wizard");
  pgFirst->SetText("This wizard will allow you to generate a report from a template.");
  pgLast->SetTitle("Completing the Report Wizard");
  pgLast->SetText("Complete this wizard to run your template report.");
  pgLast->SetPrompt(
      "WARNING - Reports can take a large amount of time to generate if you have selected a "
      "large storage, and/or a lot of report criteria (such as all sites and all resources)");
  // The task, the parameter report and the lists start afresh here, so choices from an earlier run
  // do not carry over. Assigning a new TSpecificItems also puts the sort order back to ascending.
  starting_ = MakeRef<TReportTask>();
  param_report_ = MakeRef<TReport>();
  param_elements_.clear();
  specific_ = TSpecificItems();
  Preselected = -1;
  WirePages();
}

// Undoes Initialise in reverse: the element list goes before the report and task are released,
// then the frames are finalised from last to first, and the base class comes at the end.
void TwizTemplate::Finalise() {
  param_elements_.clear();
  param_report_.reset();
  starting_.reset();
  fmeSelectParams1->RunFinalise();
  fmeTemplateOptions->RunFinalise();
  fmeTemplates->RunFinalise();
  fmeStorages1->RunFinalise();
  TwizExport::Finalise();
}

// Attaches the handlers to pages and controls. Assigning an On... member replaces what it held,
// but every connect call adds another connection, so running this twice on one wizard would make
// those handlers fire twice.
void TwizTemplate::WirePages() {
  // Turns a member function into a page callback that drops the page argument and runs the handler
  // inside GuardQtCall under the given label. The returned function keeps the label's pointer, not
  // a copy of its text, so pass string literals.
  const auto bind = [this](void (TwizTemplate::*handler)(), const char* where) {
    return [this, handler, where](TVorPage*) {
      GuardQtCall(where, [&] { (this->*handler)(); });
    };
  };
  pgFirst->NextPage = pgReportType;
  pgReportType->OnEnter = bind(&TwizTemplate::pgReportTypeEnter, "TwizTemplate.pgReportTypeEnter");
  pgReportType->OnNext = bind(&TwizTemplate::pgReportTypeNext, "TwizTemplate.pgReportTypeNext");
  // Storages follows for all three report types. The paths part one page later, where
  // PageAfterReportStorages looks at the type.
  pgReportType->NextPage = pgStorages;
  pgStorages->OnEnter = bind(&TwizTemplate::pgStoragesEnter, "TwizTemplate.pgStoragesEnter");
  pgStorages->OnRefresh = bind(&TwizTemplate::pgStoragesRefresh, "TwizTemplate.pgStoragesRefresh");
  pgStorages->OnNext = bind(&TwizTemplate::pgStoragesNext, "TwizTemplate.pgStoragesNext");
  fmeStorages1->OnRefresh = [this](TfmeSelectStorages*) {
    // The frame can report a change while another page is showing; without the test it would
    // switch that page's Next button.
    if (Current() == pgStorages) SetNextEnabled(fmeStorages1->HasSelection());
  };
  pgTemplate->OnEnter = bind(&TwizTemplate::pgTemplateRefresh, "TwizTemplate.pgTemplateRefresh");
  // Entering and refreshing do the same work here. This copies the callback, so it has to come
  // after OnEnter is assigned.
  pgTemplate->OnRefresh = pgTemplate->OnEnter;
  pgTemplate->OnNext = bind(&TwizTemplate::pgTemplateNext, "TwizTemplate.pgTemplateNext");
  // The target is set at the moment Back is pressed, so it holds whatever BackPage contained
  // before. The pages with a single possible predecessor all use this form.
  pgTemplate->OnBack = [this](TVorPage*) { pgTemplate->BackPage = pgStorages; };
  // Selecting a row and clicking its tick both mean choosing that template, so they share one
  // callback. The double click carries no row and asks the view for its current one instead.
  const auto choose = [this](TQelView*, int32_t row) {
    GuardQtCall("TwizTemplate.ChooseTemplate", [this, row] { ChooseTemplate(row); });
  };
  fmeTemplates->vewTemplates->SetOnSelect(choose);
  fmeTemplates->vewTemplates->OnStateClick = choose;
  fmeTemplates->vewTemplates->OnDblClick = [this](TQelView* view) {
    GuardQtCall("TwizTemplate.ChooseTemplate", [this, view] { ChooseTemplate(view->ItemIndex()); });
  };
  pgTemplateOptions->OnEnter =
      bind(&TwizTemplate::pgTemplateOptionsEnter, "TwizTemplate.pgTemplateOptionsEnter");
  pgTemplateOptions->OnRefresh =
      bind(&TwizTemplate::pgTemplateOptionsRefresh, "TwizTemplate.pgTemplateOptionsRefresh");
  pgTemplateOptions->OnNext =
      bind(&TwizTemplate::pgTemplateOptionsNext, "TwizTemplate.pgTemplateOptionsNext");
  pgTemplateOptions->OnBack = [this](TVorPage*) { pgTemplateOptions->BackPage = pgTemplate; };
  pgSimple->OnEnter = bind(&TwizTemplate::pgSimpleRefresh, "TwizTemplate.pgSimpleRefresh");
  pgSimple->OnRefresh = pgSimple->OnEnter;
  pgSimple->OnNext = bind(&TwizTemplate::pgSimpleNext, "TwizTemplate.pgSimpleNext");
  pgSimple->OnBack = [this](TVorPage*) { pgSimple->BackPage = pgStorages; };
  for (int32_t i = 0; i < kComparisonLevels; ++i) {
    // The level is captured by value: the callback runs after the loop has ended, when a reference
    // to i would no longer be valid.
    cbxLevel[i]->OnClick = [this, i](QObject*) {
      GuardQtCall("TwizTemplate.cbxLevelClick", [this, i] { cbxLevelClick(i); });
    };
    connect(cbLevel[i], &QComboBox::currentIndexChanged, this, [this, i] {
      // Qt sends currentIndexChanged for changes made by code as well as by the user. While
      // filling_ is set, the combos are being refilled, and reacting then would start the handler
      // again in the middle of its own update.
      if (!filling_) GuardQtCall("TwizTemplate.DrilldownComboChange", [this, i] { DrilldownComboChange(i); });
    });
    connect(cbAlias[i], &QComboBox::currentIndexChanged, this, [this, i] {
      if (!filling_) GuardQtCall("TwizTemplate.AliasComboChange", [this, i] { AliasComboChange(i); });
    });
  }
  pgSession->OnEnter = bind(&TwizTemplate::pgSessionEnter, "TwizTemplate.pgSessionEnter");
  pgSession->OnRefresh = bind(&TwizTemplate::pgSessionRefresh, "TwizTemplate.pgSessionRefresh");
  pgSession->OnNext = bind(&TwizTemplate::pgSessionNext, "TwizTemplate.pgSessionNext");
  pgSession->OnBack = [this](TVorPage*) { pgSession->BackPage = pgStorages; };
  for (QRadioButton* button : {rbUserSession, rbSiteSession}) {
    // Switching from one session type to the other makes both buttons emit toggled, one going off
    // and one going on, so the page is refreshed twice. The refresh must therefore be harmless to
    // repeat.
    connect(button, &QRadioButton::toggled, this, [this] {
      if (Current() == pgSession) pgSession->Refresh();
    });
  }
  pgProperties->OnNext = bind(&TwizTemplate::pgPropertiesNext, "TwizTemplate.pgPropertiesNext");
  pgProperties->OnBack = bind(&TwizTemplate::pgPropertiesBack, "TwizTemplate.pgPropertiesBack");
  // Qt sends editingFinished on Enter and when the box loses focus, not on each key, so a
  // half-typed number is left alone until the user is done.
  connect(cbChartItems->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    GuardQtCall("TwizTemplate.cbChartItemsExit", [this] { cbChartItemsExit(); });
  });
  // These two pages form a loop over the parameters. With two parameters of which the first chose
  // names, Next leads from parameter 0 to its specific names, then to parameter 1, then to
  // Selection; Back walks the same path the other way.
  pgSelectParam->OnEnter = bind(&TwizTemplate::pgSelectParamEnter, "TwizTemplate.pgSelectParamEnter");
  pgSelectParam->OnNext = bind(&TwizTemplate::pgSelectParamNext, "TwizTemplate.pgSelectParamNext");
  pgSelectParam->OnBack = bind(&TwizTemplate::pgSelectParamBack, "TwizTemplate.pgSelectParamBack");
  pgSelectSpecific->OnEnter =
      bind(&TwizTemplate::pgSelectSpecificEnter, "TwizTemplate.pgSelectSpecificEnter");
  pgSelectSpecific->OnNext =
      bind(&TwizTemplate::pgSelectSpecificNext, "TwizTemplate.pgSelectSpecificNext");
  pgSelectSpecific->OnBack =
      bind(&TwizTemplate::pgSelectSpecificBack, "TwizTemplate.pgSelectSpecificBack");
  // The view stores no names and asks for each row as it draws it, so specific_ is the one source.
  // After a change to the list the view has to be told its new count or redrawn.
  hvSpecific->OnData = [this](TQelView*, int32_t row, TQelItem& item) { vewSpecificData(row, item); };
  hvSpecific->OnStateClick = [this](TQelView*, int32_t row) {
    GuardQtCall("TwizTemplate.hvSpecificStateClick", [this, row] { hvSpecificStateClick(row); });
  };
  hvSpecific->OnColumnClick = [this](TQelView*, TQelColumn*) {
    GuardQtCall("TwizTemplate.hvSpecificColumnClick", [this] { hvSpecificColumnClick(); });
  };
  hvSpecific->OnDblClick = [this](TQelView*) {
    GuardQtCall("TwizTemplate.SpecificEdit", [this] { SpecificEdit(); });
  };
  hvSpecific->OnFind = [this](TQelView*, const std::string& text, int32_t& row) {
    // On entry row says where the search starts, and on return it holds the match; a negative
    // result means nothing was found and is reported as false. The lambda hands out a view into
    // the stored name, so the list must not change during the search.
    row = FindRowStartingWith(specific_.Count(), text, row, [this](int32_t i) -> std::string_view {
      return specific_.Item(i).name;
    });
    return row >= 0;
  };
  // Back from the filters depends on the path taken: a template report without review returns to
  // the template list, a comparison without parameters to the report properties, and a report with
  // parameters to the last one's page.
  pgSelection->OnBack = bind(&TwizTemplate::pgSelectionBack, "TwizTemplate.pgSelectionBack");
  // Back from the output pages to "Select Dates" goes to the chosen days
  // when they were picked one by one.
  pgDocuments->OnBack = [this](TVorPage*) {
    GuardQtCall("TwizTemplate.OutputPageBack", [this] {
      OutputPageBack();
      // isHidden tells whether the box itself was hidden. isVisible would not do here, since it is
      // also false when a parent page is not showing, as can be the case while an output page is
      // current. OutputPageBack must run first because it sets the BackPage tested here.
      if (pgDocuments->BackPage == pgPeriods && !cbxDateCustom->isHidden() &&
          cbxDateCustom->isChecked()) {
        pgDocuments->BackPage = pgDates;
      }
    });
  };
  // Completes the detour: from the output pages Back reaches the chosen days, and from there the
  // periods.
  pgDates->OnBack = [this](TVorPage*) { pgDates->BackPage = pgPeriods; };
}

// Translates the page named by the rules, which know nothing of widgets, into the real one. Stay
// gives null, so callers must treat null as no move. The switch has no default, which lets the
// compiler warn when a new enumerator is left out.
TVorPage* TwizTemplate::PageOf(TReportWizardPage page) {
  switch (page) {
    case TReportWizardPage::Stay:
      return nullptr;
    case TReportWizardPage::ReportType:
      return pgReportType;
    case TReportWizardPage::Storages:
      return pgStorages;
    case TReportWizardPage::Template:
      return pgTemplate;
    case TReportWizardPage::TemplateOptions:
      return pgTemplateOptions;
    case TReportWizardPage::Simple:
      return pgSimple;
    case TReportWizardPage::Session:
      return pgSession;
    case TReportWizardPage::Properties:
      return pgProperties;
    case TReportWizardPage::SelectParam:
      return pgSelectParam;
    case TReportWizardPage::SelectSpecific:
      return pgSelectSpecific;
    case TReportWizardPage::Selection:
      return pgSelection;
  }
  // Reached only by a value outside the enumerators, which is treated like Stay.
  return nullptr;
}
