/*
 * Shows one report as a find strip, a table and a chart, and keeps the three in step. User actions
 * change the settings or the find text and then run as much of the refresh as they need:
 * UpdateControls rebuilds the report and ends in RefreshView, which updates the find bar, the
 * table and the chart from the report's current view. Showing or hiding the chart and changing its
 * style skip the rebuild. The table and chart work on bare pointers into the report, so they are
 * detached before it is given another collection or released.
 */
#include "views/summaries/ReportFrames.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/Settings.h"
#include "app/modules/BrowseModules.h"
#include "controls/QelCharts.h"
#include "controls/QelColumns.h"
#include "controls/QelView.h"
#include "foundation/support/AdvStrings.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "model/summaries/Selections.h"
#include "model/summaries/SummaryViews.h"
#include "reports/charts/ChartSettings.h"
#include "reports/tasks/ToolbarSettings.h"
#include "reports/templates/Reports.h"
#include "views/docks/DesktopOpeners.h"
#include "views/summaries/ChartFrames.h"
#include "views/summaries/FindFrames.h"
#include "views/summaries/GuardedSlots.h"
#include "views/summaries/QuickAliases.h"
#include "views/summaries/StripButtons.h"
#include "views/summaries/SummaryFinds.h"
#include "views/summaries/SummaryTableRules.h"
#include "views/summaries/ViewFrames.h"

// Members are built in the header's order, so each parent panel must be declared before the
// widgets placed on it. The splitter takes its children in the order they are created: the table
// first and the chart panel second, which is the order UpdateLayout counts on for its sizes.
TfmeReports::TfmeReports(QWidget* parent)
    : TfmeTallador(parent),
      pnlFind(new QWidget(this)),
      pnlFindSettings(new QWidget(pnlFind)),
      lblFind(new QLabel(QStringLiteral("Find"), pnlFindSettings)),
      btnFind(NewStripButton(pnlFindSettings, "btnFind", "Find", "Find the matching items")),
      btnClear(NewStripButton(pnlFindSettings, "btnClear", "Clear", "Cancel the last find")),
      btnToggleFind(NewStripButton(pnlFindSettings, "btnToggleFind", "", "Show/Hide Find")),
      fmeFind(new TfmeFind(pnlFind)),
      splMiddle(new QSplitter(Qt::Vertical, this)),
      fmeViews(new TfmeViews(splMiddle)),
      pnlChart(new QWidget(splMiddle)),
      pnlChartSettings(new QWidget(pnlChart)),
      lblChart(new QLabel(QStringLiteral("Chart"), pnlChartSettings)),
      btnEmbedBarChart(NewStripButton(pnlChartSettings, "btnEmbedBarChart", "Embedded chart",
                                      "Toggle embedded bar chart")),
      btnColumnChart(NewStripButton(pnlChartSettings, "btnColumnChart", "Column chart",
                                    "Display vertical column chart")),
      btnBarChart(NewStripButton(pnlChartSettings, "btnBarChart", "Bar chart",
                                 "Display horizontal bar chart")),
      btnPieChart(NewStripButton(pnlChartSettings, "btnPieChart", "Pie chart", "Display pie chart")),
      btnToggleChart(NewStripButton(pnlChartSettings, "btnToggleChart", "", "Show/Hide Chart")),
      fmeChart(new TfmeChart(pnlChart)) {
  setObjectName(QStringLiteral("fmeReports"));
  pnlFind->setObjectName(QStringLiteral("pnlFind"));
  pnlFindSettings->setObjectName(QStringLiteral("pnlFindSettings"));
  lblFind->setObjectName(QStringLiteral("lblFind"));
  // A label's buddy takes the focus when the label's shortcut is used; here that is the find box
  // inside the frame.
  lblFind->setBuddy(fmeFind->cboFind);
  splMiddle->setObjectName(QStringLiteral("splMiddle"));
  splMiddle->setChildrenCollapsible(false);
  pnlChart->setObjectName(QStringLiteral("pnlChart"));
  pnlChartSettings->setObjectName(QStringLiteral("pnlChartSettings"));
  lblChart->setObjectName(QStringLiteral("lblChart"));
  BuildFindStrip();
  BuildChartStrip();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(pnlFind);
  layout->addWidget(splMiddle, 1);
}

// Defaulted here because the header only declares TReport, while releasing report_ needs the full
// type.
TfmeReports::~TfmeReports() = default;

void TfmeReports::BuildFindStrip() {
  btnFind->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  btnClear->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
  for (QToolButton* button : {btnFind, btnClear}) {
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  }
  auto* strip = new QHBoxLayout(pnlFindSettings);
  strip->setContentsMargins(4, 2, 2, 2);
  strip->addWidget(lblFind, 1);
  strip->addWidget(btnFind);
  strip->addWidget(btnClear);
  strip->addWidget(btnToggleFind);
  auto* panel = new QVBoxLayout(pnlFind);
  panel->setContentsMargins(0, 0, 0, 3);
  panel->setSpacing(0);
  panel->addWidget(pnlFindSettings);
  panel->addWidget(fmeFind);
}

void TfmeReports::BuildChartStrip() {
  btnEmbedBarChart->setCheckable(true);
  btnEmbedBarChart->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
  btnColumnChart->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
  btnBarChart->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
  btnPieChart->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
  auto* styles = new QButtonGroup(pnlChartSettings);
  styles->setExclusive(true);
  // The tags follow the list order: 0 for column, 1 for bar, 2 for pie. btnChartClick stores the
  // tag as the chart style and UpdateChart reads it back, so reordering the list would change what
  // saved styles mean.
  int style_tag = 0;
  for (QToolButton* button : {btnColumnChart, btnBarChart, btnPieChart}) {
    button->setCheckable(true);
    styles->addButton(button, style_tag++);
  }
  auto* strip = new QHBoxLayout(pnlChartSettings);
  strip->setContentsMargins(4, 2, 2, 2);
  strip->addWidget(lblChart, 1);
  for (QToolButton* button :
       {btnEmbedBarChart, btnColumnChart, btnBarChart, btnPieChart, btnToggleChart}) {
    strip->addWidget(button);
  }
  auto* panel = new QVBoxLayout(pnlChart);
  panel->setContentsMargins(0, 0, 0, 0);
  panel->setSpacing(0);
  panel->addWidget(pnlChartSettings);
  panel->addWidget(fmeChart, 1);
  // idClicked comes from clicks only, so the setChecked calls in UpdateChart do not lead back
  // here.
  connect(styles, &QButtonGroup::idClicked, this, [this](int id) {
    GuardQtCall("TfmeReports.btnChartClick", [this, id] { btnChartClick(id); });
  });
}

// The child frames are initialised before their callbacks are set, and report_ exists before a
// handler can use it. The column click handler uses report_ without a check and relies on this
// order.
void TfmeReports::Initialise() {
  TfmeTallador::Initialise();
  fmeFind->RunInitialise();
  fmeViews->RunInitialise();
  fmeChart->RunInitialise();
  report_ = MakeRef<TReport>();
  btnEmbedBarChart->setChecked(!settings_ || settings_->ShowEmbeddedBarCharts);
  // The chart panel can shrink to its strip but no further, so the button that brings the chart
  // back stays in reach.
  pnlChart->setMinimumHeight(pnlChartSettings->sizeHint().height());
  const auto guarded = [this](const char* where, void (TfmeReports::*handler)()) {
    return GuardedSlot(this, where, handler);
  };
  connect(btnFind, &QToolButton::clicked, this,
          guarded("TfmeReports.fmeFindbtnFindClick", &TfmeReports::fmeFindbtnFindClick));
  connect(btnClear, &QToolButton::clicked, this,
          guarded("TfmeReports.fmeFindbtnClearClick", &TfmeReports::fmeFindbtnClearClick));
  connect(btnToggleFind, &QToolButton::clicked, this,
          guarded("TfmeReports.btnToggleFindClick", &TfmeReports::btnToggleFindClick));
  connect(btnToggleChart, &QToolButton::clicked, this,
          guarded("TfmeReports.btnToggleChartClick", &TfmeReports::btnToggleChartClick));
  connect(btnEmbedBarChart, &QToolButton::clicked, this,
          guarded("TfmeReports.btnEmbedBarChartClick", &TfmeReports::btnEmbedBarChartClick));
  fmeFind->OnEnter = guarded("TfmeReports.fmeFindcboFindKeyDown", &TfmeReports::fmeFindcboFindKeyDown);
  fmeFind->OnTextChange = guarded("TfmeReports.fmeFindcboFindChange", &TfmeReports::fmeFindcboFindChange);
  fmeViews->vewViews->OnColumnClick = [this](TQelView* view, TQelColumn* column) {
    const int32_t index = view->Columns()->IndexOf(column);
    GuardQtCall("TfmeReports.fmeViewsvewReportsColumnClick",
                [this, index] { fmeViewsvewReportsColumnClick(index); });
  };
  fmeChart->chView->OnMouseOver = [this](TQelChart&, TSeriesPoint point) {
    GuardQtCall("TfmeReports.fmeChartchViewMouseOver",
                [this, point] { fmeChartchViewMouseOver(point.Point); });
  };
}

// The table and the chart let go of the view before the report is released, since what they hold
// are bare pointers out of it.
void TfmeReports::Finalise() {
  fmeViews->SetView(nullptr);
  fmeChart->SetChart(-1, nullptr, nullptr);
  report_.reset();
  TfmeTallador::Finalise();
}

void TfmeReports::resizeEvent(QResizeEvent* event) {
  TfmeTallador::resizeEvent(event);
  UpdateLayout();
}

// Splits the height between table and chart: half the frame for a shown chart, only the strip for
// a hidden one. In a frame 600 high with a splitter of 560, a shown chart gets 300 and the table
// 260; with a strip of 28 and the chart hidden, the table gets 532. It also runs on each resize,
// so a split dragged by hand lasts only until then.
void TfmeReports::UpdateLayout() {
  const bool shown = !settings_ || settings_->ShowChart;
  fmeChart->setVisible(shown);
  const int strip = pnlChartSettings->sizeHint().height();
  const int chart = shown ? height() / 2 : strip;
  // The frame's half can exceed the splitter's height while the find panel takes most of a small
  // frame, hence the floor of zero for the table.
  splMiddle->setSizes({std::max(0, splMiddle->height() - chart), chart});
}

// Turns the find text into the report's row filter. The old filter is cleared first, so a hidden
// find bar, an empty find or a text that yields no masks all leave the report unfiltered.
// UpdateFindBar later tells an active find by the Matched style set here.
void TfmeReports::ApplyFind() {
  TSelection& selection = report_->Selection();
  selection.Clear();
  const bool shown = !settings_ || settings_->ShowFind;
  if (!shown || !fmeFind->HasFind()) return;
  const std::vector<std::string> masks = FindMasks(fmeFind->GetFindText());
  if (masks.empty()) return;
  selection.SetStyle(TSelectionStyle::Matched);
  for (const std::string& mask : masks) selection.Filters().Add(mask);
}

// Hands the report its inputs, processes it and refreshes the display. Sort and find must be set
// before Process so that one run takes them in. Does nothing before Initialise or after Finalise,
// when there is no report.
void TfmeReports::UpdateControls() {
  if (!report_) return;
  {
    TFrameBusyScope busy(*this);
    report_->SetDrilldowns(drilldowns_);
    report_->SetMetrics(settings_ ? &settings_->Metrics() : nullptr);
    report_->SetCatalogue(catalogue_);
    // A negative column means the table has no sort of its own, so the report keeps the one it
    // has.
    if (fmeViews->GetSortColumn() >= 0) {
      report_->SetSortColumn(fmeViews->GetSortColumn());
      report_->SetSortDirection(fmeViews->GetSortDirection());
    }
    ApplyFind();
    if (TSummaries* summaries = report_->Summaries()) {
      report_->SetAliases(summaries->Name());
      // The table drops its view before Process builds the next one; BindView gives it the new one
      // afterwards.
      fmeViews->SetView(nullptr);
      report_->Process();
    }
    if (settings_) {
      const TAdvStrings& mru = settings_->FindMRU();
      std::vector<std::string> items;
      for (int32_t i = 0; i < mru.Count(); ++i) items.push_back(mru.GetString(i));
      fmeFind->SetHistoryItems(items);
    }
  }
  // Stands outside the inner block so that the busy scope has ended before the refresh.
  RefreshView();
}

void TfmeReports::RefreshView() {
  UpdateFindBar();
  BindView();
  UpdateChart();
}

// Sets the find strip from the report as last processed. Find needs text in the box, while Clear
// needs a filter in force, so text typed but not yet searched for enables Find alone.
void TfmeReports::UpdateFindBar() {
  const bool shown = !settings_ || settings_->ShowFind;
  const bool active = report_ && report_->Selection().Style() == TSelectionStyle::Matched;
  btnFind->setEnabled(!fmeFind->ComboText().empty());
  btnClear->setEnabled(active);
  btnToggleFind->setIcon(style()->standardIcon(shown ? QStyle::SP_TitleBarShadeButton
                                                     : QStyle::SP_TitleBarUnshadeButton));
  fmeFind->setVisible(shown);
  TFindStripState state;
  state.shown = shown;
  // The caption speaks of a find only while the filter is in force and the find frame still holds
  // one.
  state.active = active && fmeFind->HasFind();
  TSummaryView* view = GetView();
  state.has_view = view != nullptr;
  state.text = fmeFind->ComboText();
  if (view) {
    state.rows_shown = view->GetCount();
    state.rows_hidden = view->OthersCount();
    if (view->Summaries()) state.plural_name = view->Summaries()->GetNoun();
  }
  lblFind->setText(ToQString(FindStripCaption(state)));
}

// The bar setting goes in before the view, and UpdateControls comes last so that it draws from
// both.
void TfmeReports::BindView() {
  fmeViews->SetShowBars(!settings_ || settings_->ShowEmbeddedBarCharts);
  fmeViews->SetView(GetView());
  fmeViews->UpdateControls();
}

void TfmeReports::SetChartColour(uint32_t colour) { fmeChart->SetColour(colour); }

void TfmeReports::UpdateChart() {
  TChartSettings* charts = settings_ ? &settings_->Charts() : nullptr;
  TSummaryView* view = GetView();
  // The panel is offered only for a processed report with rows and a view that ChartOffered
  // accepts. Without settings, 25 takes the place of Keep.
  const bool offered = report_ && report_->HasRows() && view &&
                       ChartOffered(true, view->GetColumnCount(), charts ? charts->Keep : 25);
  pnlChart->setVisible(offered);
  // isVisibleTo asks whether the chart would show if its panel did, so the answer holds even while
  // the window itself is not yet on screen. UpdateLayout must have applied ShowChart to the chart
  // before this.
  const bool live = offered && fmeChart->isVisibleTo(pnlChart);
  for (QToolButton* button : {btnColumnChart, btnBarChart, btnPieChart}) button->setEnabled(live);
  const uint8_t chart_style = charts ? charts->Style : 1;
  // Exactly one test is true for any style, with 2 and above falling to pie. In an exclusive group
  // the checked button ignores setChecked(false); the call with true moves the check.
  btnColumnChart->setChecked(chart_style == 0);
  btnBarChart->setChecked(chart_style == 1);
  btnPieChart->setChecked(chart_style >= 2);
  btnToggleChart->setIcon(style()->standardIcon(
      fmeChart->isVisibleTo(pnlChart) ? QStyle::SP_TitleBarShadeButton
                                      : QStyle::SP_TitleBarUnshadeButton));
  const bool captions = settings_ && settings_->Toolbar().Captions == 1;
  for (QToolButton* button : {btnEmbedBarChart, btnColumnChart, btnBarChart, btnPieChart}) {
    button->setToolButtonStyle(captions ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
  }
  if (!live) return;
  fmeChart->SetChart(GetChartColumn(), charts, view);
  fmeChart->UpdateControls();
}

void TfmeReports::ClearFindAndSelection() {
  fmeFind->Clear();
  fmeViews->ClearSelection();
}

void TfmeReports::SelectByName(std::string_view name) { fmeViews->SelectByName(name); }

void TfmeReports::SelectLevelItems(const std::vector<std::string>& names,
                                   std::string_view level_name) {
  fmeViews->SelectNames(names, level_name);
}

// Appends to the list without clearing it. Linked takes a further reference, so the caller's items
// are kept alive when the report is rebuilt.
void TfmeReports::GetSelectedItems(std::vector<TRef<TSummary>>& items) const {
  for (TSummary* item : fmeViews->GetSelectedItems()) items.push_back(TRef<TSummary>::Linked(item));
}

// Guards row numbers that come from outside the table, such as chart points, against a report
// without rows or a view.
bool TfmeReports::IsValidRow(int32_t row) const {
  return report_ && report_->HasRows() && GetView() && GetView()->RowExists(row);
}

std::string TfmeReports::GetFocusedURL() const {
  TSummary* item = GetFocusedItem();
  if (!item) return {};
  // Items of the address summaries are named by their address.
  std::string url(item->GetName());
  // A name that is no browsable address gives an empty string, which BrowseToFocused takes as
  // nothing to open.
  return IsBrowsableURL(url) ? url : std::string();
}

bool TfmeReports::BrowseToFocused() {
  const std::string url = GetFocusedURL();
  if (url.empty() || !browse_) return false;
  return BrowseOnDesktop(this, *browse_, url);
}

bool TfmeReports::HasSelection() const { return fmeViews->HasSelection(); }

bool TfmeReports::HasMultipleSelection() const { return fmeViews->HasMultipleSelection(); }

TSummary* TfmeReports::GetFocusedItem() const { return fmeViews->GetFocusedItem(); }

TSummaryView* TfmeReports::GetView() const { return report_ ? report_->View() : nullptr; }

TSummaries* TfmeReports::GetSummaries() const {
  return report_ ? report_->GetSummaries() : nullptr;
}

// Empty without grouping, even when the collection has a qualifier.
std::string TfmeReports::GetAliasName() const {
  if (!report_ || !report_->Summaries()) return {};
  return report_->Grouped() ? report_->Summaries()->Qualifier() : std::string();
}

int32_t TfmeReports::GetChartColumn() const {
  return GetView() ? GetView()->GetChartColumn() : -1;
}

// The collection as handed to the report; GetSummaries may give another, since it prefers the
// view's.
TSummaries* TfmeReports::GetReportSummaries() const {
  return report_ ? report_->Summaries() : nullptr;
}

// Both displays are detached first because their view belongs to the old collection. They stay
// empty until UpdateControls processes the report again.
void TfmeReports::SetSummaries(TSummaries* summaries) {
  fmeViews->SetView(nullptr);
  fmeChart->SetChart(-1, nullptr, nullptr);
  if (report_) report_->SetSummaries(summaries);
}

void TfmeReports::FocusRow(int32_t row) { fmeViews->FocusRow(row); }

std::vector<std::string> TfmeReports::SelectedNames() const {
  std::vector<std::string> names;
  for (TSummary* item : fmeViews->GetSelectedItems()) names.emplace_back(item->GetName());
  return names;
}

// ---- handlers

void TfmeReports::fmeViewsvewReportsColumnClick(int32_t column) {
  // The table decides whether the click changes the sort; the report then takes the column and
  // direction from it, so both agree before the refresh.
  if (!fmeViews->ColumnClicked(column)) return;
  report_->SetSortColumn(fmeViews->GetSortColumn());
  report_->SetSortDirection(fmeViews->GetSortDirection());
  RefreshView();
}

void TfmeReports::fmeFindcboFindChange() { btnFind->setEnabled(!fmeFind->ComboText().empty()); }

void TfmeReports::fmeFindcboFindKeyDown() {
  // Enter goes through the button's own click, so it follows the same guarded path and does
  // nothing while Find is disabled.
  if (btnFind->isEnabled()) btnFind->click();
}

// Needs the full rebuild because ApplyFind drops the filter while the bar is hidden: hiding brings
// all rows back, and showing it again reapplies a find still held by the frame.
void TfmeReports::btnToggleFindClick() {
  if (settings_) settings_->ShowFind = !settings_->ShowFind;
  UpdateControls();
  if (!settings_ || settings_->ShowFind) fmeFind->cboFind->setFocus();
}

void TfmeReports::fmeFindbtnFindClick() {
  // A find that the frame does not store leaves both the history and the report as they were.
  if (!fmeFind->Store()) return;
  if (settings_) {
    TAdvStrings& mru = settings_->FindMRU();
    // The saved list is replaced as a whole, so it matches the frame's history in content and
    // order; UpdateControls reads it back from there.
    mru.Clear();
    for (const std::string& item : fmeFind->HistoryItems()) mru.Add(item);
  }
  UpdateControls();
}

void TfmeReports::fmeFindbtnClearClick() {
  // The find has to be emptied before the rebuild, or ApplyFind would set the same filter again.
  ClearFindAndSelection();
  UpdateControls();
}

void TfmeReports::btnToggleChartClick() {
  if (settings_) settings_->ShowChart = !settings_->ShowChart;
  // UpdateLayout shows or hides the chart first, because UpdateChart reads that visibility for its
  // buttons and icon.
  UpdateLayout();
  UpdateChart();
}

void TfmeReports::fmeChartchViewMouseOver(int32_t point) {
  // A point number is used directly as a row number: hovering over point 3 focuses row 3, and a
  // point without a row is ignored.
  if (IsValidRow(point)) FocusRow(point);
}

void TfmeReports::btnChartClick(int32_t style) {
  if (settings_) settings_->Charts().Style = static_cast<uint8_t>(style);
  UpdateChart();
}

void TfmeReports::btnEmbedBarChartClick() {
  if (settings_) settings_->ShowEmbeddedBarCharts = !settings_->ShowEmbeddedBarCharts;
  // The click has already flipped the button; setting it again from the settings keeps it checked
  // when there are none to store the change.
  btnEmbedBarChart->setChecked(!settings_ || settings_->ShowEmbeddedBarCharts);
  BindView();
}
