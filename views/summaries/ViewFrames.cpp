/*
 * Shows a borrowed summary view in a list view that calls back for its rows. SetView only stores
 * the pointer, so UpdateControls must follow it to bring columns, sort mark and row count into
 * line. After that the list view pulls cells through vewViewsData and FillRow, and type-ahead
 * through vewViewsFind. Rows are addressed by their position in the view's current sort, so a row
 * number does not identify an item across a sort. The sort state used for header clicks is read
 * back from the column marks.
 */
#include "views/summaries/ViewFrames.h"

#include <string>
#include <utility>
#include <vector>

#include <QScrollBar>
#include <QVBoxLayout>

#include "controls/QelColumns.h"
#include "controls/QelItems.h"
#include "controls/QelView.h"
#include "foundation/gui/Colors.h"
#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvEncodings.h"
#include "model/summaries/SummaryViews.h"
#include "views/docks/ViewCounts.h"
#include "views/summaries/SummaryTableRules.h"
#include "views/summaries/TableColumns.h"

namespace {

constexpr int32_t kNewSummaryColumnWidth = 100;
// Item names (sites, addresses) need more room than the measures.
constexpr int32_t kNewSummaryNameWidth = 220;

}  // namespace

TfmeViews::TfmeViews(QWidget* parent) : TfmeTallador(parent), vewViews(new TQelView(this)) {
  setObjectName(QStringLiteral("fmeViews"));
  vewViews->setObjectName(QStringLiteral("vewViews"));
  vewViews->setAccessibleName(QStringLiteral("Summary"));
  vewViews->setFocusPolicy(Qt::StrongFocus);
  vewViews->horizontalScrollBar()->setAccessibleName(QStringLiteral("Scroll the summary sideways"));
  vewViews->verticalScrollBar()->setAccessibleName(QStringLiteral("Scroll the summary"));
  vewViews->SetMultiSelect(true);
  vewViews->Columns()->Header = true;
  vewViews->KeepColumnsFitted = true;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(vewViews);
  // The callbacks capture this, which holds because the list view is a child of the frame and is
  // destroyed with it.
  vewViews->OnData = [this](TQelView*, int32_t row, TQelItem& item) { vewViewsData(row, item); };
  vewViews->OnFind = [this](TQelView*, const std::string& text, int32_t& row) {
    return vewViewsFind(text, row);
  };
}

TfmeViews::~TfmeViews() = default;

void TfmeViews::UpdateControls() {
  TQelColumns& columns = *vewViews->Columns();
  if (!view_) {
    // The row count drops to zero before the columns go, so the list view is not left with rows
    // that have no columns or view behind them.
    SetViewCount(*vewViews, 0);
    columns.Clear();
    vewViews->UpdateLayout();
    vewViews->viewport()->update();
    return;
  }
  const int32_t count = view_->GetColumnCount();
  while (columns.Count() < count) {
    // The count before the add is the index of the new column, so the name column gets 220 and the
    // others 100.
    const bool name = columns.Count() == TSummaryView::kNameColumn;
    columns.AddColumn()->Width = name ? kNewSummaryNameWidth : kNewSummaryColumnWidth;
  }
  for (int32_t i = count; i < columns.Count(); ++i) columns.GetColumn(i)->Visible = false;
  for (int32_t i = 0; i < count; ++i) {
    const TAdvColumn& source = *view_->Columns()->GetColumn(i);
    TQelColumn& column = *columns.GetColumn(i);
    std::string header = EncodeHTML(source.Title());
    // A width the user gave a column stays while its header does.
    if (column.Header != header) column.UserSized = false;
    column.Header = std::move(header);
    column.Footer = EncodeHTML(source.Footer());
    column.Horizontal = TableColumnAlignment(source.Alignment());
    // The rank column stays hidden whatever the source says, yet keeps its place so that column
    // numbers here and in the view agree.
    column.Visible = i != TSummaryView::kRankColumn && source.Visible();
  }
  // Marked after the headers are in place, because a new mark widens its column to fit the
  // header's text.
  SetSortMark(view_->SortColumn(), view_->SortDirection());
  vewViews->UpdateLayout();
  SetViewCount(*vewViews, view_->GetCount());
  // Fitting comes last, once the columns and the row count describe the new view.
  vewViews->FitColumnsToContents();
}

void TfmeViews::vewViewsData(int32_t row, TQelItem& item) {
  // The list view may ask for a row the view does not have; the item is then left as it came.
  if (!view_ || !view_->RowExists(row)) return;
  FillRow(*view_->GetSummaryRow(row), row, item);
}

// Reads view_ without a test, so a view must be bound, and summary must be the item at row for the
// rank and colour to fit it.
void TfmeViews::FillRow(TSummary& summary, int32_t row, TQelItem& cells) {
  // Summary items carry no disabled state, so every row reads as enabled.
  cells.FontColor = clWindowText;
  cells.LinkColor = cells.Selected ? clHighlightText : clNavy;
  cells.Color = UsesAlternateRowColour(row) ? static_cast<TColor>(kAlternateRowColour) : clWindow;
  const int32_t chart_column = view_->GetChartColumn();
  // The bar's ratio is fetched through a callback, so the view is not asked for it when bars are
  // off or there is no chart column.
  cells.Fraction = EmbeddedBarRatio(show_bars_, chart_column, [this, &summary] {
    return view_->GetBarRatio(summary);
  });
  std::string text;
  for (int32_t column = 0; column < view_->GetColumnCount(); ++column) {
    if (column == TSummaryView::kRankColumn) {
      // The rank is the position in the present sort, counted from 1, so row 0 reads as 1
      // whichever item stands there.
      text = RealToStringNumber(row + 1, 0);
    } else {
      view_->GetCellText(summary, column, text);
    }
    // A caption is added for each column, the hidden rank included, because captions are matched
    // to columns by position. Both branches escape the text; only the name gets link markup.
    cells.Captions()->Add(column == TSummaryView::kNameColumn ? FormatLinkCell(text)
                                                               : EncodeHTML(text));
  }
}

bool TfmeViews::vewViewsFind(const std::string& text, int32_t& row) {
  if (!view_) return false;
  // Here row is the starting point, and it is overwritten only on a match. Names come straight
  // from the items, without the cell's markup.
  const int32_t found = TypeAheadRow(view_->GetCount(), row, text, [this](int32_t index) {
    return std::string(view_->GetSummaryRow(index)->GetName());
  });
  if (found < 0) return false;
  row = found;
  return true;
}

// After clearing, the item index returns to row 0 if there are rows, so the keyboard has a place
// to start from.
void TfmeViews::ClearSelection() {
  vewViews->ClearSelection(true);
  if (vewViews->ItemCount() > 0) vewViews->SetItemIndex(0);
  vewViews->viewport()->update();
}

void TfmeViews::SelectByName(std::string_view name) {
  if (!view_) return;
  const int32_t row = view_->IndexOfName(name);
  if (row >= 0) FocusRow(row);
}

// The old selection is cleared even without a view. For the names "b", "x", "a" with "x" missing,
// "b" takes the item index and "a" is added to the selection.
void TfmeViews::SelectNames(const std::vector<std::string>& names, std::string_view fallback) {
  vewViews->ClearSelection(true);
  if (!view_) return;
  bool focused = false;
  for (const std::string& name : names) {
    const int32_t row = view_->IndexOfName(name);
    if (row < 0) continue;
    if (!focused) {
      vewViews->SetItemIndex(row);
      focused = true;
    } else {
      vewViews->Select(row);
    }
  }
  // Reached with no hit at all, including an empty list of names; an unknown fallback then leaves
  // nothing selected.
  if (!focused) SelectByName(fallback);
  vewViews->viewport()->update();
}

bool TfmeViews::ColumnClicked(int32_t column) {
  const TSummarySort sort = SortAfterClick({GetSortColumn(), GetSortDirection()}, column);
  // The mark is set even without a view, since the next click works out its direction from it.
  SetSortMark(sort.column, sort.direction);
  if (!view_) return false;
  view_->Sort(sort.column, sort.direction);
  // Other rows come to the top.
  vewViews->FitColumnsToContents();
  return true;
}

int32_t TfmeViews::GetChartColumn() const { return view_ ? view_->GetChartColumn() : -1; }

// This and the two tests below collect the selected items by walking all rows of the view, so
// their cost grows with the view and not with the selection.
bool TfmeViews::HasSelection() const { return !GetSelectedItems().empty(); }

bool TfmeViews::HasMultipleSelection() const { return GetSelectedItems().size() > 1; }

bool TfmeViews::HasSingleSelection() const { return GetSelectedItems().size() == 1; }

TSummary* TfmeViews::GetFocusedItem() const {
  const int32_t row = vewViews->ItemIndex();
  // The item index can be out of step with the view, so it is checked before the row is fetched.
  if (!view_ || !view_->RowExists(row)) return nullptr;
  return view_->GetSummaryRow(row);
}

// The pointers belong to the view's items and are borrowed; they follow row order, not the order
// of selecting.
std::vector<TSummary*> TfmeViews::GetSelectedItems() const {
  std::vector<TSummary*> items;
  if (!view_) return items;
  for (int32_t row = 0; row < view_->GetCount(); ++row) {
    if (vewViews->IsSelected(row)) items.push_back(view_->GetSummaryRow(row));
  }
  return items;
}

std::vector<std::vector<std::string>> TfmeViews::GetSelectedCellTexts() const {
  std::vector<std::vector<std::string>> rows;
  if (!view_) return rows;
  const TQelColumns& columns = *vewViews->Columns();
  for (int32_t row = 0; row < view_->GetCount(); ++row) {
    if (!vewViews->IsSelected(row)) continue;
    TSummary& summary = *view_->GetSummaryRow(row);
    std::vector<std::string>& cells = rows.emplace_back();
    for (int32_t column = 0; column < view_->GetColumnCount(); ++column) {
      // Visibility is taken from the list view, so the rank is left out once UpdateControls has
      // hidden it. A view column the list view does not have yet counts as visible.
      if (column < columns.Count() && !columns.GetColumn(column)->Visible) continue;
      std::string text;
      if (column == TSummaryView::kRankColumn) {
        text = RealToStringNumber(row + 1, 0);
      } else {
        view_->GetCellText(summary, column, text);
      }
      cells.push_back(std::move(text));
    }
  }
  return rows;
}

std::vector<std::string> TfmeViews::GetSelectedNames() const {
  std::vector<std::string> names;
  if (!view_) return names;
  for (int32_t row = 0; row < view_->GetCount(); ++row) {
    if (!vewViews->IsSelected(row)) continue;
    std::string text;
    // The name is taken as its cell text, so it matches the name column of GetSelectedCellTexts.
    view_->GetCellText(*view_->GetSummaryRow(row), TSummaryView::kNameColumn, text);
    names.push_back(std::move(text));
  }
  return names;
}

int32_t TfmeViews::GetSortColumn() const {
  const TQelColumns& columns = *vewViews->Columns();
  const int32_t column = columns.SortColumn();
  return column;
}

int32_t TfmeViews::GetSortDirection() const {
  const TQelColumns& columns = *vewViews->Columns();
  // Without a sorted column the direction is 0, which makes SortAfterClick treat the next click as
  // a first one.
  if (columns.SortColumn() < 0) return 0;
  return columns.SortDirection();
}

// Visits all columns, so the former mark is removed in the same pass that sets the new one. With
// column 2 and direction -1, column 2 becomes Descending and the rest None.
void TfmeViews::SetSortMark(int32_t column, int32_t direction) {
  TQelColumns& columns = *vewViews->Columns();
  for (int32_t i = 0; i < columns.Count(); ++i) {
    TQelSortOrder order = TQelSortOrder::None;
    if (i == column && direction != 0) {
      order = direction < 0 ? TQelSortOrder::Descending : TQelSortOrder::Ascending;
    }
    TQelColumn& marked = *columns.GetColumn(i);
    // An unchanged column is skipped, so repeated refreshes do not widen it again.
    if (marked.Order == order) continue;
    marked.Order = order;
    // The arrow takes room beside the header's text.
    if (order != TQelSortOrder::None) vewViews->WidenColumnToHeader(i);
  }
}

void TfmeViews::FocusRow(int32_t row) {
  // A row outside the list leaves the present selection as it is.
  if (!vewViews->ValidRow(row)) return;
  vewViews->ClearSelection(true);
  vewViews->SetItemIndex(row);
  vewViews->viewport()->update();
}
