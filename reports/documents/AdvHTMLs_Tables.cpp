// TAdvHTML: tables.

#include "foundation/collections/AdvTables.h"
#include "foundation/objects/AsciiCase.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvStrings.h"
#include "reports/documents/AdvHTMLs.h"

bool IsLinkCell(std::string_view title, std::string_view text) {
  const std::string lower = StringLower(title);
  if (lower.find("site") != std::string::npos && lower.find("site port") == std::string::npos) {
    return true;
  }
  return title.find("URL") != std::string_view::npos || text.starts_with("http://");
}

bool LinkCellTarget(std::string_view text, std::string& href) {
  const std::size_t scheme_end = text.find("://");
  if (scheme_end == std::string_view::npos) {
    href = "http://";
    href += text;
    return true;
  }
  static constexpr std::string_view kSchemes[] = {"http", "https", "ftp", "gopher", "news"};
  const std::string_view scheme = text.substr(0, scheme_end);
  for (std::string_view known : kSchemes) {
    if (AsciiEqualsIgnoreCase(scheme, known)) {
      href = text;
      return true;
    }
  }
  return false;
}

void TAdvHTML::WriteCell(const std::string& title, const std::string& text) {
  std::string href;
  // The target is worked out only for cells that look like links. The reader sees the original
  // text, while href may carry an added scheme.
  if (IsLinkCell(title, text) && LinkCellTarget(text, href)) {
    // Written without a line end, so the link follows directly inside the cell instead of after a
    // line break.
    WriteText("<td>");
    Element("a", "href=\"" + EncodeHTMLAttribute(href) + "\" target=\"_blank\"", EncodeText(text));
    CloseTag("td");
  } else {
    Element("td", {}, EncodeText(text));
  }
}

void TAdvHTML::Table(TAdvTable& table) {
  const TAdvColumns& columns = *table.Columns();
  OpenTag("table", TakeClass() + " width=\"" + EncodeHTMLAttribute(columns.Width()) +
                       "\" border=\"0\" cellpadding=\"2\" cellspacing=\"1\"");
  OpenTag("colgroup");
  // Filled anew for each table with the original column indexes: of columns 0, 1 and 2 with 1
  // hidden it holds 0 and 2. Header, rows and footer all walk this list, so their cells stay
  // aligned with the col elements.
  columns_.clear();
  for (int32_t i = 0; i < columns.Count(); ++i) {
    const TAdvColumn& column = *columns.GetColumn(i);
    if (!column.Visible()) continue;
    OpenTag("col", "width=\"" + EncodeHTMLAttribute(column.Width()) + "\" align=\"" +
                       AlignmentName(column.Alignment()) + "\"");
    columns_.push_back(i);
  }
  CloseTag("colgroup");

  if (columns.ShowHeader()) {
    OpenTag("tr", ClassAttribute("RowHeader"));
    for (int32_t i : columns_) Element("th", {}, EncodeText(columns.GetColumn(i)->Title()));
    CloseTag("tr");
  }
  // The table is its own cursor, so the row class and cell texts belong to the current row and are
  // read before Next. A table without rows still gets its header and footer.
  for (table.First(); table.More(); table.Next()) {
    OpenTag("tr", ClassAttribute(table.RowClass()));
    for (int32_t i : columns_) WriteCell(columns.GetColumn(i)->Title(), table.GetText(i));
    CloseTag("tr");
  }
  if (columns.ShowFooter()) {
    OpenTag("tr", ClassAttribute("RowFooter"));
    for (int32_t i : columns_) Element("th", {}, EncodeText(columns.GetColumn(i)->Footer()));
    CloseTag("tr");
  }
  CloseTag("table");
}
