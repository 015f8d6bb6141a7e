#pragma once

// The rules of the summary table that need no widget: what a header click
// sorts, where type-ahead lands, when the chart is offered, and how a row's
// cells and colours are made.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The sort a header click gives. Columns 0 (rank) and 1 (name) sort
// ascending on the first click, the measures descending; a click on the
// sorted column flips its direction. Directions: 1 ascending, -1
// descending, 0 unsorted.
struct TSummarySort {
  int32_t column = -1;
  int32_t direction = 0;
};
TSummarySort SortAfterClick(TSummarySort current, int32_t clicked);

// The row type-ahead moves to: from `start` on, wrapping once, the first row
// whose name begins with `typed` (case ignored); -1 when none does, or when
// `start` is not a row of the `count`.
int32_t TypeAheadRow(int32_t count, int32_t start, std::string_view typed,
                     const std::function<std::string(int32_t row)>& name_of);

// The chart panel is shown for a table with rows and more than one column
// whose chart settings keep some items.
bool ChartOffered(bool has_rows, int32_t column_count, int32_t keep);

// The name cell: "<b><a>name</a></b>" with the name HTML-encoded (names are
// log data).
std::string FormatLinkCell(std::string_view text);

// Rows alternate between the window colour (even rows) and light blue.
constexpr uint32_t kAlternateRowColour = 0xFFF0F0;  // a TColor (BGR): RGB 240,240,255
bool UsesAlternateRowColour(int32_t row);

// The embedded bar's ratio: -1 (no bar) unless the bars are switched on and
// the view has a chart column.
double EmbeddedBarRatio(bool bars_on, int32_t chart_column, const std::function<double()>& ratio);

// An address the table may open in the browser: http or https only.
bool IsBrowsableURL(std::string_view url);
