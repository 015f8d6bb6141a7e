// TAdvRTF: tables.

#include "foundation/collections/AdvTables.h"
#include "reports/documents/AdvHTMLs.h"
#include "reports/documents/AdvRTFs.h"
#include "reports/documents/WordCharacters.h"

// Puts the borders and shading of a cell before its \cellx, because RTF applies these properties
// to the cell that the next \cellx closes. Reads edges_, so Table must have filled it for the
// current table.
void TAdvRTF::WriteRowDefinition(std::string_view row, std::string_view shading) {
  WriteLine(row);
  const std::string border = "\\brdrs\\brdrcf15";
  for (int32_t edge : edges_) {
    WriteLine("\\clbrdrt" + border + "\\clbrdrl" + border + "\\clbrdrb" + border + "\\clbrdrr" +
              border + std::string(shading) + "\\cellx" + std::to_string(edge));
  }
}

// `content` goes out as RTF and must be escaped by the caller. The braces keep \qr or \qc from
// carrying over into the next cell. In the default case the blank after \cell ends the control
// word; without it a letter that starts the next cell would be read as part of it.
void TAdvRTF::WriteCell(TAdvAlignment alignment, std::string_view content) {
  switch (alignment) {
    case TAdvAlignment::Right:
      WriteText("{\\qr " + std::string(content) + "\\cell}");
      break;
    case TAdvAlignment::Center:
      WriteText("{\\qc " + std::string(content) + "\\cell}");
      break;
    default:
      WriteText(std::string(content) + "\\cell ");
  }
}

void TAdvRTF::Table(TAdvTable& table) {
  const TAdvColumns& columns = *table.Columns();
  columns_.clear();
  edges_.clear();
  for (int32_t i = 0; i < columns.Count(); ++i) {
    if (columns.GetColumn(i)->Visible()) columns_.push_back(i);
  }
  // Whole twips per column: three visible columns give 2666 and the edges 2666, 5332 and 7998. The
  // test for no columns avoids a division by zero.
  const int32_t width = columns_.empty() ? 0 : kTableWidth / static_cast<int32_t>(columns_.size());
  for (std::size_t i = 1; i <= columns_.size(); ++i) edges_.push_back(width * static_cast<int32_t>(i));
  constexpr std::string_view kRow = "\\trowd\\trleft-108\\trgaph108\\trautofit0";
  // Without shading the definition keeps its borders and edges and just lacks the colour.
  auto shading = [this](std::string_view colour) { return use_shading_ ? std::string(colour) : ""; };

  table.First();
  if (columns.ShowHeader()) {
    WriteRowDefinition(std::string(kRow) + "\\trhdr", shading("\\clcbpat8"));
    WriteLine(use_styles_ ? "{\\intbl\\s31" : "{\\intbl");
    for (int32_t i : columns_) {
      WriteCell(columns.GetColumn(i)->Alignment(), EscapeText(columns.GetColumn(i)->Title()));
    }
    WriteLine("\\row}");
  }
  table.First();
  for (int32_t row = 0; table.More(); ++row) {
    // The definition is written anew for each row because the colour alternates: rows 0 and 2 take
    // \clcbpat12, rows 1 and 3 \clcbpat14.
    WriteRowDefinition(kRow, shading(row % 2 == 0 ? "\\clcbpat12" : "\\clcbpat14"));
    WriteLine(use_styles_ ? "{\\intbl" + StyleCode(table.RowClass()) : "{\\intbl");
    for (int32_t i : columns_) {
      const TAdvColumn& column = *columns.GetColumn(i);
      const std::string text = table.GetText(i);
      std::string target;
      if (IsLinkCell(column.Title(), text) && LinkCellTarget(text, target)) {
        // Only the cell's text is escaped, since the style code before it has to stay RTF; the
        // blank between them ends that code.
        WriteCell(column.Alignment(),
                  HyperlinkField("\"" + PercentEncodeFieldTarget(target) + "\"",
                                 StyleCode("Link") + " " + EscapeText(text)));
      } else {
        WriteCell(column.Alignment(), EscapeText(text));
      }
    }
    WriteLine("\\row}");
    table.Next();
  }
  if (columns.ShowFooter()) {
    WriteRowDefinition(kRow, shading("\\clcbpat10"));
    WriteLine("{\\intbl\\s32");
    for (int32_t i : columns_) {
      WriteCell(columns.GetColumn(i)->Alignment(), EscapeText(columns.GetColumn(i)->Footer()));
    }
    WriteLine("\\row}");
    WriteLine("\\pard ");
    TakeStyle();
  } else {
    WriteLine("\\pard ");
  }
  Text(" ");
  WriteLine("\\par ");
}
