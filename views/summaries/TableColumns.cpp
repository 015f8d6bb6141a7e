/*
 * Makes a list view's columns mirror those of a table source without rebuilding them.
 * CopyTableColumns first brings the number of columns up to the table's, then overwrites the
 * columns in place, index by index.
 */
#include "views/summaries/TableColumns.h"

#include <string>
#include <utility>

#include "controls/QelColumns.h"
#include "foundation/support/AdvEncodings.h"

TQelHAlign TableColumnAlignment(TAdvAlignment alignment) {
  switch (alignment) {
    case TAdvAlignment::Right: return TQelHAlign::Right;
    case TAdvAlignment::Center: return TQelHAlign::Center;
    case TAdvAlignment::Left: break;
  }
  return TQelHAlign::Left;
}

void CopyTableColumns(const TAdvTable& table, TQelColumns& columns, int32_t width) {
  const int32_t count = table.GetColumnCount();
  while (columns.Count() < count) columns.AddColumn()->Width = width;
  // Surplus columns are hidden rather than removed, so with 5 columns and a table of 3, columns 3
  // and 4 keep their widths for a later, wider table.
  for (int32_t i = count; i < columns.Count(); ++i) columns.GetColumn(i)->Visible = false;
  for (int32_t i = 0; i < count; ++i) {
    const TAdvColumn& source = *table.Columns()->GetColumn(i);
    TQelColumn& column = *columns.GetColumn(i);
    // Escaped before the comparison, since the stored header is escaped too; comparing the raw
    // title would make one holding "&" look changed each time.
    std::string header = EncodeHTML(source.Title());
    // A width the user gave a column stays while its header does.
    if (column.Header != header) column.UserSized = false;
    column.Header = std::move(header);
    column.Footer = EncodeHTML(source.Footer());
    column.Horizontal = TableColumnAlignment(source.Alignment());
    column.Visible = source.Visible();
  }
}
