/*
 * Pure functions that decide sorting, type-ahead, chart, cell and address questions for the
 * summary table. They hold no state; rows, names and ratios arrive as arguments or through
 * callbacks, which are called only when an answer depends on them.
 */
#include "views/summaries/SummaryTableRules.h"

#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvStrings.h"

TSummarySort SortAfterClick(TSummarySort current, int32_t clicked) {
  // A click on column 2 while unsorted gives {2, -1}, and the next click gives {2, 1}. Direction 0
  // counts as unsorted even if the column matches.
  if (clicked == current.column && current.direction != 0) return {clicked, -current.direction};
  return {clicked, clicked <= 1 ? 1 : -1};
}

int32_t TypeAheadRow(int32_t count, int32_t start, std::string_view typed,
                     const std::function<std::string(int32_t row)>& name_of) {
  // This check also proves that count is above zero, which the modulo below needs.
  if (start < 0 || start >= count || typed.empty()) return -1;
  int32_t row = start;
  do {
    const std::string name = name_of(row);
    // A name shorter than the typed text cannot begin with it, so it is passed over before the
    // comparison.
    if (name.size() >= typed.size() &&
        StringCompareInsensitiveLength(name, typed, typed.size()) == 0) {
      return row;
    }
    row = (row + 1) % count;
  } while (row != start);
  return -1;
}

bool ChartOffered(bool has_rows, int32_t column_count, int32_t keep) {
  return has_rows && column_count > 1 && keep > 0;
}

std::string FormatLinkCell(std::string_view text) {
  return "<b><a>" + EncodeHTML(text) + "</a></b>";
}

bool UsesAlternateRowColour(int32_t row) { return row % 2 != 0; }

double EmbeddedBarRatio(bool bars_on, int32_t chart_column, const std::function<double()>& ratio) {
  // The ratio is worked out only past this test, so callers may pass a callback that relies on a
  // chart column.
  if (!bars_on || chart_column < 0) return -1;
  return ratio();
}

bool IsBrowsableURL(std::string_view url) {
  const auto starts = [url](std::string_view scheme) {
    return url.size() > scheme.size() &&
           StringCompareInsensitiveLength(url, scheme, scheme.size()) == 0;
  };
  return starts("http://") || starts("https://");
}
