/*
 * Lays tables out as padded text columns or as quoted, separated fields, and hands each finished
 * line to the inherited WriteLine. The padded layout has to know the widest text of a column
 * before its first line, so it reads the rows twice, while the CSV layout writes them in one pass.
 * Both build table lines in the member line_, which has to be emptied before each new line.
 */
#include "reports/documents/AdvTextWriters.h"

#include <algorithm>

#include "foundation/collections/AdvTables.h"

// --- TAdvPlainText ---------------------------------------------------------------------

void TAdvPlainText::Table(TAdvTable& table) {
  TAdvColumns& columns = *table.Columns();
  const int32_t count = columns.Count();
  // Sized for hidden columns too, so that widths_ can be indexed by the table's own column number.
  widths_.assign(count, 0);
  for (int32_t i = 0; i < count; ++i) {
    const TAdvColumn& column = *columns.GetColumn(i);
    // Title and footer count towards the width even when the header or footer is not shown.
    widths_[i] = std::max(TextLength(column.Title()), TextLength(column.Footer()));
  }
  // The second walk must deliver the same texts as this one: PadCell does not cut a longer text,
  // so it would push the rest of its line to the right.
  for (table.First(); table.More(); table.Next()) {
    for (int32_t i = 0; i < count; ++i)
      widths_[i] = std::max(widths_[i], TextLength(table.GetText(i)));
  }

  int32_t line_width = 0;
  for (int32_t i = 0; i < count; ++i) {
    // The 2 is the blank PadCell puts on each side: visible widths of 5 and 4 give rules of 7 + 6
    // = 13 dashes.
    if (columns.GetColumn(i)->Visible()) line_width += widths_[i] + 2;
  }
  // One line of cells: `text_of(i)` for every visible column.
  auto write_cells = [&](auto&& text_of) {
    line_.clear();
    for (int32_t i = 0; i < count; ++i) {
      const TAdvColumn& column = *columns.GetColumn(i);
      if (!column.Visible()) continue;
      // The alignment's numeric value is passed on, so TAdvAlignment has to keep the numbering
      // PadCell expects: 0 left, 1 right, 2 centred.
      line_ += PadCell(text_of(i), static_cast<int32_t>(column.Alignment()), widths_[i]);
    }
    WriteLine(line_);
  };

  if (columns.ShowHeader()) {
    WriteRule(line_width);
    write_cells([&](int32_t i) { return columns.GetColumn(i)->Title(); });
    WriteRule(line_width);
  }
  for (table.First(); table.More(); table.Next()) {
    write_cells([&](int32_t i) { return table.GetText(i); });
  }
  if (columns.ShowFooter()) {
    WriteRule(line_width);
    write_cells([&](int32_t i) { return columns.GetColumn(i)->Footer(); });
    WriteRule(line_width);
  }
}

void TAdvPlainText::WriteRule(int32_t width) {
  // Overwrites line_, so a rule can only be written before a line of cells is begun or after it is
  // out.
  line_.assign(width, '-');
  WriteLine(line_);
}

void TAdvPlainText::Link(std::string_view text, std::string_view /*url*/,
                         std::string_view /*anchor*/) {
  WriteLine(text);
}

void TAdvPlainText::PageBreak() { WriteLine({}); }

// --- TAdvCSV ---------------------------------------------------------------------------

void TAdvCSV::AppendQuoted(std::string& out, std::string_view text) {
  out += '"';
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      // Replaced, not doubled, so no quote inside the text can close the field.
      out += '\'';
    } else if (c == '\t') {
      out += ' ';
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      // A text of a, CR LF, b becomes "a", a line end and "b". The extra step of i skips the LF
      // already written; a CR or LF on its own stays inside the field.
      out += "\"\r\n\"";
      ++i;
    } else {
      out += c;
    }
  }
  out += '"';
}

std::string TAdvCSV::Quote(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  AppendQuoted(quoted, text);
  return quoted;
}

void TAdvCSV::Text(std::string_view text) {
  line_.clear();
  AppendQuoted(line_, text);
  WriteText(line_);
}

void TAdvCSV::AddField(std::string_view text) {
  AppendQuoted(line_, text);
  line_ += separator_;
}

void TAdvCSV::WriteFields() {
  // Drops just the separator AddField left at the end. An empty last field is still there as a
  // pair of quotes, so "a","", becomes "a","". With an empty separator the test holds and nothing
  // is cut.
  if (line_.size() >= separator_.size() && line_.ends_with(separator_)) {
    line_.resize(line_.size() - separator_.size());
  }
  WriteLine(line_);
}

void TAdvCSV::Table(TAdvTable& table) {
  TAdvColumns& columns = *table.Columns();
  // Header, rows and footer all go through this one list, which keeps their fields in the same
  // order and number.
  columns_.clear();
  for (int32_t i = 0; i < columns.Count(); ++i) {
    if (columns.GetColumn(i)->Visible()) columns_.push_back(i);
  }
  if (columns.ShowHeader()) {
    WriteLine({});
    line_.clear();
    for (int32_t i : columns_) AddField(columns.GetColumn(i)->Title());
    WriteFields();
  }
  for (table.First(); table.More(); table.Next()) {
    line_.clear();
    for (int32_t i : columns_) AddField(table.GetText(i));
    WriteFields();
  }
  if (columns.ShowFooter()) {
    line_.clear();
    for (int32_t i : columns_) AddField(columns.GetColumn(i)->Footer());
    WriteFields();
  }
}

void TAdvCSV::PageBreak() {
  WriteLine({});
  WriteLine({});
}
