/*
 * Builds the element dialog's pages, fills them from the borrowed element and copies them back
 * into it. Loading runs as a chain: the offered summaries feed fmeSummaries, its summary and alias
 * feed a one-summary report, and the captions of that report's view feed the selection and sort
 * choosers. A change in fmeSummaries re-enters the chain at the report through DoRefresh.
 * SetSources and SetElement must come before LoadControls, which does nothing without an element.
 */
#include "views/templates/ElementDialogs.h"

#include <algorithm>

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "controls/PageControls.h"
#include "foundation/collections/AdvTables.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "model/summaries/Drilldowns.h"
#include "model/summaries/SummaryViews.h"
#include "reports/templates/Elements.h"
#include "reports/templates/Reports.h"
#include "views/drilldowns/SummaryChoiceFrames.h"
#include "views/templates/ColumnChoosers.h"
#include "views/templates/ElementRules.h"
#include "views/templates/SelectionControls.h"
#include "views/templates/SelectionFrames.h"

TdlgElement::TdlgElement(QWidget* parent)
    : TdlgTallador(parent),
      pcTemplate(new TQelPageControl(pnlClient)),
      manager_(MakeRef<TDrilldownManager>()),
      report_(MakeRef<TReport>()) {
  setObjectName(QStringLiteral("dlgElement"));
  setWindowTitle(QStringLiteral("Element Properties"));
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  pcTemplate->setObjectName(QStringLiteral("pcTemplate"));
  pcTemplate->setAccessibleName(QStringLiteral("Element pages"));
  auto* layout = new QVBoxLayout(pnlClient);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(pcTemplate);
  BuildGeneralPage();
  // AddPage appends, so the order of these calls is the order of the tabs: General, Analysis,
  // Selection, Order.
  tsAnalysis = AddPage("tsAnalysis", "Analysis");
  fmeSummaries = new TfmeSummaries(tsAnalysis);
  auto* analysis = new QVBoxLayout(tsAnalysis);
  analysis->addWidget(fmeSummaries);
  analysis->addStretch();
  tsSelection = AddPage("tsSelection", "Selection");
  fmeSelection = new TfmeSelection(tsSelection);
  (new QVBoxLayout(tsSelection))->addWidget(fmeSelection);
  BuildOrderPage();
  // Hooked up once the selection and sort frames exist, because DoRefresh reloads both.
  fmeSummaries->OnChange = [this] { DoRefresh(); };
  // Connected after the pages are built: adding the first tab to a QTabWidget already emits
  // currentChanged, at a time when tsOrder and fmeSorts are not yet set.
  connect(pcTemplate, &QTabWidget::currentChanged, this, [this](int index) {
    // Showing "Order" puts the focus on its drop-down.
    if (pcTemplate->widget(index) == tsOrder) fmeSorts->cboColumns->setFocus();
  });
  resize(480, 420);
}

TdlgElement::~TdlgElement() = default;

void TdlgElement::BuildGeneralPage() {
  tsGeneral = AddPage("tsGeneral", "General");
  edtName = new QLineEdit(tsGeneral);
  edtName->setObjectName(QStringLiteral("edtName"));
  edtName->setAccessibleName(QStringLiteral("Name"));
  memDescription = new QPlainTextEdit(tsGeneral);
  memDescription->setObjectName(QStringLiteral("memDescription"));
  memDescription->setAccessibleName(QStringLiteral("Description"));
  // Tab moves on to the next control instead of typing a tab character into the description.
  memDescription->setTabChangesFocus(true);
  auto* name = new QLabel(QStringLiteral("&Name:"), tsGeneral);
  name->setBuddy(edtName);
  auto* description = new QLabel(QStringLiteral("&Description:"), tsGeneral);
  description->setBuddy(memDescription);
  general_layout_ = new QVBoxLayout(tsGeneral);
  general_layout_->addWidget(name);
  general_layout_->addWidget(edtName);
  general_layout_->addWidget(description);
  // The stretch of 1 gives the description the spare height; panels that subclasses add through
  // GeneralLayout() come below it.
  general_layout_->addWidget(memDescription, 1);
}

void TdlgElement::BuildOrderPage() {
  tsOrder = AddPage("tsOrder", "Order");
  QLabel* label = nullptr;
  // The chooser's label comes back through the last argument, so it can be laid out only after
  // this call.
  fmeSorts = NewColumnChooser(tsOrder, "fmeSorts", "Order by", QStringLiteral("Order &by"), label);
  QWidget* directions =
      NewRadioPair(tsOrder, "pnlDirections", rbSortUp, "rbSortUp",
                   QStringLiteral("&Ascending (1 to 10 or A to Z)"), rbSortDown, "rbSortDown",
                   QStringLiteral("D&escending (10 to 1 or Z to A)"));
  // Stacks the two radio buttons. The cast is unchecked and relies on NewRadioPair giving its
  // panel a horizontal box layout.
  static_cast<QHBoxLayout*>(directions->layout())->setDirection(QBoxLayout::TopToBottom);
  auto* layout = new QVBoxLayout(tsOrder);
  layout->addWidget(label);
  layout->addWidget(fmeSorts);
  layout->addWidget(directions);
  layout->addStretch();
}

void TdlgElement::Initialise() {
  TdlgTallador::Initialise();
  fmeSummaries->RunInitialise();
  fmeSelection->RunInitialise();
  fmeSorts->RunInitialise();
}

// Takes the frames down in the reverse order of Initialise, with the base class last.
void TdlgElement::Finalise() {
  fmeSorts->RunFinalise();
  fmeSelection->RunFinalise();
  fmeSummaries->RunFinalise();
  TdlgTallador::Finalise();
}

QWidget* TdlgElement::AddPage(const char* name, const char* caption) {
  auto* page = new QWidget(pcTemplate);
  page->setObjectName(QString::fromLatin1(name));
  pcTemplate->addTab(page, QString::fromLatin1(caption));
  return page;
}

// Hides the tab without removing it, so the page keeps its index and its controls stay alive and
// can still be loaded.
void TdlgElement::SetPageShown(QWidget* page, bool shown) {
  pcTemplate->setTabVisible(pcTemplate->indexOf(page), shown);
}

bool TdlgElement::PageShown(QWidget* page) const {
  return pcTemplate->isTabVisible(pcTemplate->indexOf(page));
}

// The order matters: the offer is prepared before the frame refreshes its choice from it, and the
// report is built from the names the frame holds after that refresh. For the root the three pages
// are hidden, but their controls are loaded all the same.
void TdlgElement::LoadControls() {
  if (!element_) return;
  const bool below_root = ElementHasAnalysisPages(*element_);
  for (QWidget* page : {tsSelection, tsOrder, tsAnalysis}) SetPageShown(page, below_root);
  edtName->setText(ToQString(element_->Name()));
  memDescription->setPlainText(ToQString(element_->Description()));
  fmeSummaries->SetCatalogue(sources_.catalogue);
  fmeSummaries->SetDrilldowns(&manager_->Offered());
  PrepareDrilldowns();
  fmeSummaries->SetSummaryName(element_->Summaries());
  fmeSummaries->SetAliasName(element_->Aliases());
  fmeSummaries->UpdateControls();
  PrepareReport();
  const std::vector<std::string> columns = ReportColumns();
  fmeSelection->SetMetrics(sources_.metrics);
  fmeSelection->SetColumns(columns);
  fmeSelection->SetSelection(&element_->Selection());
  fmeSelection->LoadControls();
  fmeSorts->SetColumns(columns);
  fmeSorts->SetLeadingDisabled(1);
  // Presets column 1 at the least, in step with the one leading entry disabled above: a stored 0
  // loads as 1, a stored 3 stays 3.
  fmeSorts->SetColumnIndex(std::max(1, element_->SortColumn()));
  fmeSorts->LoadControls();
  // A later reload (another summary) keeps the drop-down's place.
  fmeSorts->SetColumnIndex(-1);
  (element_->SortDirection() > 0 ? rbSortUp : rbSortDown)->setChecked(true);
  pcTemplate->setCurrentWidget(tsGeneral);
}

void TdlgElement::PrepareDrilldowns() {
  if (element_ && sources_.drilldowns) {
    PrepareElementDrilldowns(*manager_, *sources_.drilldowns, *element_);
  }
}

// Rebinds the report from scratch on each call. Without a catalogue of summaries, or when
// CreateByName finds nothing for the chosen name, it returns before a summary is bound or
// processed.
void TdlgElement::PrepareReport() {
  report_->Clear();
  report_->SetDrilldowns(sources_.drilldowns);
  report_->SetCatalogue(sources_.catalogue);
  report_->SetMetrics(sources_.metrics);
  if (!sources_.drilldowns) return;
  TRef<TSummaries> summaries = sources_.drilldowns->CreateByName(fmeSummaries->GetSummaryName());
  if (!summaries) return;
  // release() gives up this function's reference, so the report is handed the object and
  // `summaries` must not be used afterwards.
  report_->SetSummaries(summaries.release());
  report_->SetAliases(fmeSummaries->GetAliasName());
  report_->Process();
  // ReportColumns reads the titles of this view, so callers run PrepareReport first, as
  // LoadControls and DoRefresh do.
  if (TSummaryView* view = report_->View()) view->SetupColumns();
}

// Columns without a title stay in the list as empty strings, so a position in the list is also the
// column's index in the view: the titles "User", "" and "Cost" give three entries, with "Cost" at
// 2.
std::vector<std::string> TdlgElement::ReportColumns() const {
  std::vector<std::string> captions;
  const TSummaryView* view = report_->View();
  if (!view) return captions;
  for (int32_t i = 0; i < view->GetColumnCount(); ++i) {
    captions.push_back(view->Columns()->GetColumn(i)->Title());
  }
  return captions;
}

void TdlgElement::SaveControls() {
  if (!element_) return;
  element_->SetName(ToStdString(edtName->text()));
  element_->SetDescription(ToStdString(memDescription->toPlainText()));
  // The same condition as ElementHasAnalysisPages: the root keeps its stored summary, alias and
  // sort, whatever its hidden pages were loaded with.
  if (element_->Parent()) {
    element_->SetSummaries(fmeSummaries->GetSummaryName());
    element_->SetAliases(fmeSummaries->GetAliasName());
    fmeSelection->SaveControls();
    fmeSorts->SaveControls();
    element_->SetSortColumn(fmeSorts->ColumnIndex());
    // Writes 1 or -1. LoadControls reads a value above 0 as ascending and any other as descending.
    element_->SetSortDirection(rbSortDown->isChecked() ? -1 : 1);
  }
  // Comes last, after the summary and alias have been read from the frame that was given the
  // manager's offer.
  manager_->ClearOffers();
}

// The report is rebuilt first because both choosers take their columns from it. fmeSorts needs
// SetColumns before LoadControls, which then fills it from the new list.
void TdlgElement::DoRefresh() {
  PrepareReport();
  const std::vector<std::string> columns = ReportColumns();
  fmeSelection->ReloadColumns(columns);
  fmeSorts->SetColumns(columns);
  fmeSorts->LoadControls();
  UpdateControls();
}

// Leaves fmeSummaries out; LoadControls refreshes that frame itself, before it builds the report.
void TdlgElement::UpdateControls() {
  fmeSorts->UpdateControls();
  fmeSelection->UpdateControls();
}
