#pragma once

// TfmeViews: the summary table, a list view filled on demand from a bound
// TSummaryView: only the rows on screen are asked for, so a view of a
// million items costs what a screenful does. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "controls/Frames.h"

class TQelItem;
class TQelView;
class TSummary;
class TSummaryView;

class TfmeViews : public TfmeTallador {
  Q_OBJECT
 public:
  explicit TfmeViews(QWidget* parent = nullptr);
  ~TfmeViews() override;

  // Borrowed; none unbinds. The view must outlive its binding.
  bool HasView() const { return view_ != nullptr; }
  TSummaryView* View() const { return view_; }
  void SetView(TSummaryView* view) { view_ = view; }
  // The embedded bars are drawn (with a chart column).
  void SetShowBars(bool show) { show_bars_ = show; }

  // Columns, headers, footers, sort marks and the row count from the view.
  void UpdateControls() override;
  void FillRow(TSummary& item, int32_t row, TQelItem& cells);
  void ClearSelection();
  void SelectByName(std::string_view name);
  // The rows of the names (the first focused, missing ones skipped); the
  // row of `fallback` when none is found.
  void SelectNames(const std::vector<std::string>& names, std::string_view fallback);
  // The header click: sorts (see SortAfterClick); true with a view.
  bool ColumnClicked(int32_t column);
  int32_t GetChartColumn() const;
  bool HasSelection() const;
  bool HasMultipleSelection() const;
  bool HasSingleSelection() const;
  // None without a focused row.
  TSummary* GetFocusedItem() const;
  // The items of the selected rows, in row order.
  std::vector<TSummary*> GetSelectedItems() const;
  // The texts of the selected rows, in row order: every cell of the
  // visible columns as shown (without markup), or the name column's only.
  std::vector<std::vector<std::string>> GetSelectedCellTexts() const;
  std::vector<std::string> GetSelectedNames() const;
  int32_t GetSortColumn() const;
  int32_t GetSortDirection() const;
  // 1 ascending mark, -1 descending, 0 none; on `column`, the others none.
  void SetSortMark(int32_t column, int32_t direction);
  void FocusRow(int32_t row);

  TQelView* vewViews;

 private:
  void vewViewsData(int32_t row, TQelItem& item);
  bool vewViewsFind(const std::string& text, int32_t& row);

  TSummaryView* view_ = nullptr;
  bool show_bars_ = true;
};
