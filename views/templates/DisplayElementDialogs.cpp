/*
 * Lets the user set how a detail element shows its analysis, as a table with ticked columns, as a
 * chart, or both. PrepareReport takes the columns from the report's view into the tick list and
 * the column chooser; LoadControls then applies the element's settings and SaveControls writes
 * them back. The ticks live in ticks_, not in the view, which asks for each row as it draws. The
 * two boxes on the general page decide which of the other pages are shown.
 */
#include "views/templates/DisplayElementDialogs.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "controls/PageControls.h"
#include "controls/QelColumns.h"
#include "controls/QelImageLists.h"
#include "controls/QelView.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "reports/templates/Displays.h"
#include "reports/templates/Elements.h"
#include "reports/templates/Reports.h"
#include "views/filters/CheckStateImages.h"
#include "views/filters/ScrollBarNames.h"
#include "views/drilldowns/SummaryChoiceFrames.h"
#include "views/templates/ColumnChoosers.h"
#include "views/templates/SelectionControls.h"

namespace {

// The bytes run blue, green, red from the highest down.
constexpr TColor kDisplayColumnsOddRow = 0xFFF0F0;  // RGB 240, 240, 255

}  // namespace

TdlgDisplayElement::TdlgDisplayElement(QWidget* parent) : TdlgElement(parent) {
  setObjectName(QStringLiteral("dlgDisplayElement"));
  setWindowTitle(QStringLiteral("Detail Properties"));
  pnlDisplay = new QGroupBox(QStringLiteral("Display"), tsGeneral);
  pnlDisplay->setObjectName(QStringLiteral("pnlDisplay"));
  chkTable = new QCheckBox(QStringLiteral("Include a &table of the analysis."), pnlDisplay);
  chkTable->setObjectName(QStringLiteral("chkTable"));
  chkChart = new QCheckBox(QStringLiteral("Include a &chart of the analysis."), pnlDisplay);
  chkChart->setObjectName(QStringLiteral("chkChart"));
  auto* panel = new QVBoxLayout(pnlDisplay);
  panel->addWidget(chkTable);
  panel->addWidget(chkChart);
  GeneralLayout()->addWidget(pnlDisplay);
  for (QCheckBox* box : {chkTable, chkChart}) {
    connect(box, &QCheckBox::clicked, this,
            [this] { GuardQtCall("TdlgDisplayElement.DoRefresh", [this] { DoRefresh(); }); });
  }
  BuildTablePage();
  BuildChartPage();
}

TdlgDisplayElement::~TdlgDisplayElement() = default;

void TdlgDisplayElement::BuildTablePage() {
  tsTable = AddPage("tsTable", "Table");
  vewTable = new TQelView(tsTable);
  vewTable->setObjectName(QStringLiteral("vewTable"));
  vewTable->setAccessibleName(QStringLiteral("Columns"));
  vewTable->setFocusPolicy(Qt::StrongFocus);
  NameScrollBars(*vewTable, "Columns");
  vewTable->Columns()->AddColumn()->Header = "Columns";
  vewTable->Columns()->Footer = false;
  states_ = MakeCheckStateImages(*vewTable);
  // The view gets a plain pointer; the dialog's states_ keeps the images.
  vewTable->SetStates(states_.get());
  vewTable->OnData = [this](TQelView* view, int32_t row, TQelItem& item) {
    // PrepareReport can rebuild ticks_ before UpdateColumns gives the view its new count, so a row
    // the view asks for may no longer exist.
    if (row < 0 || row >= ticks_.RowCount()) return;
    // Encoded so that characters such as & or < in a caption appear as text and are not read as
    // markup.
    item.Captions()->Add(EncodeHTML(ticks_.CaptionOfRow(row)));
    item.State = ticks_.Ticked(row) ? 1 : 0;
    item.Enabled = view->isEnabled();
    if (!item.Enabled) item.FontColor = clGrayText;
    item.Color = row % 2 == 0 ? clWindow : kDisplayColumnsOddRow;
  };
  vewTable->OnStateClick = [this](TQelView*, int32_t row) {
    GuardQtCall("TdlgDisplayElement.vewTableStateClick", [this, row] {
      if (row < 0 || row >= ticks_.RowCount()) return;
      // The click changes ticks_ alone; the element's columns are written in SaveControls.
      ticks_.Toggle(row);
      UpdateColumns();
    });
  };
  (new QVBoxLayout(tsTable))->addWidget(vewTable);
}

void TdlgDisplayElement::BuildChartPage() {
  tsChart = AddPage("tsChart", "Chart");
  cboStyles = new QComboBox(tsChart);
  cboStyles->setObjectName(QStringLiteral("cboStyles"));
  cboStyles->setAccessibleName(QStringLiteral("Chart style"));
  // The entries must stay in the order of the style numbers, because LoadControls and SaveControls
  // use the position in the list as chart.Style.
  for (const char* style : ChartStyleNames()) cboStyles->addItem(QString::fromLatin1(style));
  cboKeep = new QComboBox(tsChart);
  cboKeep->setObjectName(QStringLiteral("cboKeep"));
  cboKeep->setAccessibleName(QStringLiteral("Items charted"));
  cboKeep->setEditable(true);
  // Typed numbers are allowed but not added to the list, so its positions keep matching
  // ChartKeepEntries, from which LoadControls gets its entry.
  cboKeep->setInsertPolicy(QComboBox::NoInsert);
  for (const TChartKeepEntry& entry : ChartKeepEntries()) {
    cboKeep->addItem(QString::fromLatin1(entry.caption));
  }
  chkView3D = new QCheckBox(QStringLiteral("&3D View (Pie chart only)"), tsChart);
  chkView3D->setObjectName(QStringLiteral("chkView3D"));
  fmeVersus =
      NewColumnChooser(tsChart, "fmeVersus", "Versus", QStringLiteral("&Versus"), lblVersus);
  auto* styles = new QLabel(QStringLiteral("&Style"), tsChart);
  styles->setBuddy(cboStyles);
  auto* keep = new QLabel(QStringLiteral("&Items"), tsChart);
  keep->setBuddy(cboKeep);
  auto* layout = new QFormLayout(tsChart);
  layout->addRow(styles, cboStyles);
  layout->addRow(keep, cboKeep);
  layout->addRow(lblVersus, fmeVersus);
  layout->addRow(chkView3D);
  connect(pcTemplate, &QTabWidget::currentChanged, this, [this](int index) {
    // Showing "Chart" puts the focus on the column charted.
    if (pcTemplate->widget(index) == tsChart) fmeVersus->cboColumns->setFocus();
  });
}

void TdlgDisplayElement::Initialise() {
  TdlgElement::Initialise();
  fmeVersus->RunInitialise();
}

void TdlgDisplayElement::Finalise() {
  fmeVersus->RunFinalise();
  TdlgElement::Finalise();
}

void TdlgDisplayElement::PrepareReport() {
  TdlgElement::PrepareReport();
  // Without a view there are no columns to offer, so the ticks and the chooser stay as they were.
  if (!Report().View()) return;
  const std::vector<std::string> columns = ReportColumns();
  ticks_.Rebuild(fmeSummaries->GetSummaryName(), fmeSummaries->GetAliasName(), columns);
  fmeVersus->SetColumns(columns);
  // No particular column is asked for here, so the chooser tries to keep its position when the
  // columns change.
  fmeVersus->SetColumnIndex(-1);
  fmeVersus->SetLeadingDisabled(2);
  fmeVersus->LoadControls();
}

void TdlgDisplayElement::LoadControls() {
  TdlgElement::LoadControls();
  const auto* display = AdvCast<TDisplayElement>(Element());
  if (!display) return;
  chkTable->setChecked(display->Table().Visible());
  ticks_.Load(display->Table().Columns());
  const TChartDisplay& chart = display->Chart();
  chkChart->setChecked(chart.Visible());
  // A style number beyond the list shows as the last entry: with six styles, 9 becomes position 5.
  cboStyles->setCurrentIndex(std::min<int>(chart.Style, cboStyles->count() - 1));
  chkView3D->setChecked(chart.View3D);
  const int32_t entry = ChartKeepEntryOf(chart.Keep);
  cboKeep->setCurrentIndex(entry);
  // A number that is not among the offered entries leaves the list without a selection and is
  // shown as typed text. SaveControls reads the text, so both forms are saved the same way.
  if (entry < 0) cboKeep->setEditText(QString::number(chart.Keep));
  fmeVersus->SetColumns(ReportColumns());
  fmeVersus->SetLeadingDisabled(2);
  // Entries 0 and 1 are excluded just above, so a stored 0, 1 or negative value is raised to 2,
  // the first that may be charted.
  fmeVersus->SetColumnIndex(std::max(2, chart.Versus));
  fmeVersus->LoadControls();
}

void TdlgDisplayElement::SaveControls() {
  TdlgElement::SaveControls();
  auto* display = AdvCast<TDisplayElement>(Element());
  if (!display) return;
  display->Table().SetVisible(chkTable->isChecked());
  // Ticks and chart settings are written even when their box is unticked, so they are still there
  // when the table or chart is turned on again.
  ticks_.SaveTo(display->Table().Columns());
  TChartDisplay& chart = display->Chart();
  chart.SetVisible(chkChart->isChecked());
  // With no style selected the position is -1, which would turn into 255 in the unsigned byte; it
  // is saved as 0.
  chart.Style = static_cast<uint8_t>(std::max(0, cboStyles->currentIndex()));
  chart.View3D = chkView3D->isChecked();
  // The chooser takes over the drop-down's entry only here; without this call ColumnIndex would
  // give the value set before loading.
  fmeVersus->SaveControls();
  chart.Versus = fmeVersus->ColumnIndex();
  chart.Keep = ChartKeepOfText(ToStdString(cboKeep->currentText()));
}

void TdlgDisplayElement::UpdateControls() {
  TdlgElement::UpdateControls();
  fmeVersus->UpdateControls();
  SetPageShown(tsTable, chkTable->isChecked());
  SetPageShown(tsChart, chkChart->isChecked());
  UpdateColumns();
}

void TdlgDisplayElement::UpdateColumns() {
  vewTable->SetItemCount(ticks_.RowCount());
  // An empty list is left out, since the row range would run from 0 to -1.
  if (ticks_.RowCount() > 0) vewTable->SizeColumnToItems(0, 0, ticks_.RowCount() - 1);
  vewTable->UpdateScrollBars();
  // A toggled tick leaves the row count the same, so the repaint is asked for explicitly.
  vewTable->viewport()->update();
}
