/*
 * Runs two linked drop-downs, where the choice in the first decides the contents of the second.
 * SetSources supplies the data, Initialise lists the drilldowns, and a change of the summary box
 * reaches ComboChange, which rebuilds the columns through SummarySortColumns. SetSummary relies on
 * that signal instead of rebuilding by itself, so a column has to be set after the summary, not
 * before.
 */
#include "views/options/DialogDefaultSort.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "app/AnalysisModules.h"
#include "foundation/support/AdvStrings.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "model/summaries/Drilldowns.h"
#include "views/options/DataDrilldowns.h"

namespace {

constexpr char kDefaultSortFirstSummary[] = "Departments";

// The row whose text equals `text` ignoring ASCII case; -1 when none.
int DefaultSortRowOf(const QComboBox& combo, const std::string& text) {
  // The first match wins when two rows differ just in case.
  for (int i = 0; i < combo.count(); ++i) {
    if (StringCompareInsensitive(ToStdString(combo.itemText(i)), text) == 0) return i;
  }
  return -1;
}

}  // namespace

TdlgDefaultSort::TdlgDefaultSort(QWidget* parent)
    : TdlgTallador(parent),
      lblSummary(new QLabel(QStringLiteral("&Summary type"), pnlClient)),
      cbSummary(new QComboBox(pnlClient)),
      lblColumn(new QLabel(QStringLiteral("Default &column"), pnlClient)),
      cbColumn(new QComboBox(pnlClient)) {
  setObjectName(QStringLiteral("dlgDefaultSort"));
  setWindowTitle(QStringLiteral("Default Sort"));
  lblSummary->setObjectName(QStringLiteral("lblSummary"));
  cbSummary->setObjectName(QStringLiteral("cbSummary"));
  cbSummary->setAccessibleName(QStringLiteral("Summary type"));
  cbSummary->setMaxVisibleItems(16);
  lblSummary->setBuddy(cbSummary);
  lblColumn->setObjectName(QStringLiteral("lblColumn"));
  cbColumn->setObjectName(QStringLiteral("cbColumn"));
  cbColumn->setAccessibleName(QStringLiteral("Default column"));
  lblColumn->setBuddy(cbColumn);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  auto* layout = new QGridLayout(pnlClient);
  layout->addWidget(lblSummary, 0, 0);
  layout->addWidget(cbSummary, 0, 1);
  layout->addWidget(lblColumn, 1, 0);
  layout->addWidget(cbColumn, 1, 1);
  layout->setColumnStretch(1, 1);
  layout->setRowStretch(2, 1);
  resize(360, 130);
  connect(cbSummary, &QComboBox::currentIndexChanged, this,
          [this] { GuardQtCall("TdlgDefaultSort.ComboChange", [this] { ComboChange(); }); });
}

void TdlgDefaultSort::SetSources(TDrilldowns* drilldowns, TCatalogue* catalogue,
                                 const TMetrics* metrics) {
  drilldowns_ = drilldowns;
  catalogue_ = catalogue;
  metrics_ = metrics;
}

// Can run again: the summary list is emptied and refilled from the current sources. Without
// drilldowns it stays empty.
void TdlgDefaultSort::Initialise() {
  TdlgTallador::Initialise();
  {
    // Adding the first item to an empty combo box selects it and would run ComboChange halfway
    // through the filling. The blocker ends with this block, so the SetSummary below does signal.
    const QSignalBlocker blocker(cbSummary);
    cbSummary->clear();
    if (drilldowns_) {
      const TdmDrilldowns& data = dmDrilldowns();
      for (int32_t i = 0; i < drilldowns_->Count(); ++i) {
        const TDrilldown* drilldown = drilldowns_->GetDrilldown(i);
        cbSummary->addItem(QIcon(data.Image(drilldown->ImageIndex())),
                           ToQString(drilldown->GetName()));
      }
    }
    // Leaves nothing selected, so that SetSummary sees a real change even when it picks row 0, and
    // the columns get built.
    cbSummary->setCurrentIndex(-1);
  }
  SetSummary(kDefaultSortFirstSummary);
  // Looks for the same name among the columns, which the line above has just filled; when no
  // column bears it, the first is taken.
  SetColumn(kDefaultSortFirstSummary);
}

std::string TdlgDefaultSort::GetSummary() const { return ToStdString(cbSummary->currentText()); }

void TdlgDefaultSort::SetSummary(const std::string& name) {
  const int row = DefaultSortRowOf(*cbSummary, name);
  // A known name gives its row, an unknown one row 0, and an empty list -1, which means no
  // selection.
  const int chosen = row >= 0 ? row : (cbSummary->count() > 0 ? 0 : -1);
  if (chosen == cbSummary->currentIndex()) return;
  cbSummary->setCurrentIndex(chosen);  // rebuilds the columns
}

std::string TdlgDefaultSort::GetColumn() const { return ToStdString(cbColumn->currentText()); }

// Works on the columns now listed, so a caption belonging to another summary falls back to the
// first column.
void TdlgDefaultSort::SetColumn(const std::string& caption) {
  const int row = DefaultSortRowOf(*cbColumn, caption);
  cbColumn->setCurrentIndex(row >= 0 ? row : (cbColumn->count() > 0 ? 0 : -1));
}

void TdlgDefaultSort::ComboChange() {
  // Read before the clear, which would lose it. On the first run it is empty and the first column
  // gets chosen.
  const std::string previous = GetColumn();
  cbColumn->clear();
  // With no sources or no drilldown of that name the column box stays empty, and SetColumn then
  // selects -1.
  const TDrilldown* drilldown = drilldowns_ ? drilldowns_->GetByName(GetSummary()) : nullptr;
  if (drilldown) {
    for (const std::string& column :
         SummarySortColumns(*drilldown, *drilldowns_, catalogue_, metrics_)) {
      cbColumn->addItem(ToQString(column));
    }
  }
  SetColumn(previous);
}
