/*
 * Shows a borrowed list of page views as table rows. GetText and GetNumber read the row that
 * First, Next or SetRow chose, and More bounds the walk. SetPageViews must come before
 * SetupColumns, which writes the footer texts from the list as it is then.
 */
#include "model/summaries/PageviewViews.h"

#include "foundation/support/AdvDates.h"

void TPageviewView::SetupColumns() {
  inherited::SetupColumns();
  TAdvColumns& columns = *Columns();
  TAdvColumn* initiated = columns.AddColumn();
  initiated->SetTitle("Initiated");
  initiated->SetFooter("Total: " + std::to_string(Count()));
  columns.AddColumn()->SetTitle("User");
  columns.AddColumn()->SetTitle("Address");
  TAdvColumn* hits = columns.AddColumn();
  hits->SetTitle("Hits");
  hits->SetAlignment(TAdvAlignment::Right);
  hits->SetFooter(std::to_string(TotalHits()));
  columns.AddColumn()->SetTitle("Urls");
}

std::string TPageviewView::GetText(int32_t column) {
  // SetRow takes its index unchecked and a finished walk leaves row_ at Count(), so both ends are
  // tested; with no list Count() is 0 and each cell is empty.
  if (row_ < 0 || row_ >= Count()) return {};
  const TPageView& view = *page_views_->GetPageView(row_);
  switch (column) {
    case 0:
      return DateTimeFormatShort(view.Start);
    case 1:
      return view.User;
    case 2:
      return view.Address;
    case kHitsColumn:
      return FormatCountColumn(Metrics().HitsFormat, view.Hits);
    case 4:
      return view.Urls;
    default:
      return {};
  }
}

double TPageviewView::GetNumber(int32_t column) {
  if (column != kHitsColumn || row_ < 0 || row_ >= Count()) return 0;
  return page_views_->GetPageView(row_)->Hits;
}

double TPageviewView::GetFooterNumber(int32_t column) {
  return column == kHitsColumn ? static_cast<double>(TotalHits()) : 0;
}

void TPageviewView::First() {
  row_ = 0;
  SetRowClass("RowEven");
}

bool TPageviewView::More() {
  // Next only advances row_, so the class is set here: row 1 gets "RowOdd", row 2 "RowEven".
  SetRowClass(row_ % 2 == 0 ? "RowEven" : "RowOdd");
  return row_ < Count();
}

int64_t TPageviewView::TotalHits() const {
  int64_t total = 0;
  for (int32_t i = 0; i < Count(); ++i) total += page_views_->GetPageView(i)->Hits;
  return total;
}
