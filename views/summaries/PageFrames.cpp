/*
 * Shows page views as a table whose texts come from an owned TPageviewView. UpdateControls gives
 * that view the metrics, copies its columns to the widget and sets the row count; the widget then
 * asks vewPagesData for single rows. The setters do not refresh the table, so UpdateControls has
 * to follow them.
 */
#include "views/summaries/PageFrames.h"

#include <QScrollBar>
#include <QVBoxLayout>

#include "controls/QelColumns.h"
#include "controls/QelItems.h"
#include "controls/QelView.h"
#include "foundation/support/AdvEncodings.h"
#include "model/summaries/PageviewViews.h"
#include "views/docks/ViewCounts.h"
#include "views/summaries/SummaryTableRules.h"
#include "views/summaries/TableColumns.h"

namespace {

constexpr int32_t kPageColumnWidth = 140;
// Addresses need the room: "Initiated", "User", "Address", "Hits", "Urls".
constexpr int32_t kPageColumnWidths[] = {150, 120, 280, 70, 420};

}  // namespace

TfmePages::TfmePages(QWidget* parent)
    : TfmeTallador(parent), vewPages(new TQelView(this)), view_(MakeRef<TPageviewView>()) {
  setObjectName(QStringLiteral("fmePages"));
  vewPages->setObjectName(QStringLiteral("vewPages"));
  vewPages->setAccessibleName(QStringLiteral("Page views"));
  vewPages->setFocusPolicy(Qt::StrongFocus);
  vewPages->horizontalScrollBar()->setAccessibleName(QStringLiteral("Scroll the page views sideways"));
  vewPages->verticalScrollBar()->setAccessibleName(QStringLiteral("Scroll the page views"));
  vewPages->Columns()->Header = true;
  vewPages->OnData = [this](TQelView*, int32_t row, TQelItem& item) { vewPagesData(row, item); };
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(vewPages);
}

TfmePages::~TfmePages() = default;

void TfmePages::SetPageViews(TPageViews* page_views) { view_->SetPageViews(page_views); }

void TfmePages::UpdateControls() {
  view_->SetMetrics(metrics_);
  view_->SetupColumns();
  TQelColumns& columns = *vewPages->Columns();
  // Read before the copy, which fills the columns. The starting widths are therefore set on the
  // first filling and not put back by later updates. The limit of 5 is the length of
  // kPageColumnWidths; a sixth column would keep the width the copy gave it.
  const bool fresh = columns.Count() == 0;
  CopyTableColumns(*view_, columns, kPageColumnWidth);
  for (int32_t i = 0; fresh && i < columns.Count() && i < 5; ++i) {
    columns.GetColumn(i)->Width = kPageColumnWidths[i];
  }
  vewPages->UpdateLayout();
  SetViewCount(*vewPages, view_->RowCount());
  vewPages->viewport()->update();
}

void TfmePages::vewPagesData(int32_t row, TQelItem& item) {
  if (row < 0 || row >= view_->RowCount()) return;
  // GetText takes no row: it reads from the row set here, so this must come before the loop.
  view_->SetRow(row);
  item.Image = 0;
  item.Color = UsesAlternateRowColour(row) ? static_cast<TColor>(kAlternateRowColour) : clWindow;
  for (int32_t column = 0; column < view_->GetColumnCount(); ++column) {
    item.Captions()->Add(EncodeHTML(view_->GetText(column)));  // log data
  }
}
