/*
 * Turns an input tree into what a list view needs: a flat list of rows, and for each row its
 * texts, picture, state and colours. FlattenInputs walks the tree depth first and sorts each open
 * container on the way, while the other functions read one input, or the tree's totals, and keep
 * nothing between calls. Column texts come back as vectors whose positions match TInputColumn, so
 * a new column has to be added to the sort, the cells, the headers and the footers together.
 */
#include "views/import/InputRows.h"

#include <algorithm>

#include "foundation/support/AdvEncodings.h"
#include "foundation/support/DateTimeFormats.h"
#include "model/inputs/CompressedFiles.h"
#include "model/inputs/Containers.h"
#include "model/inputs/SQLServers.h"
#include "model/inputs/SQLTables.h"
#include "model/selection/Metrics.h"

const char* const kTurnOffSubfoldersQuestion =
    "To keep this input folder 'deleted' after reloading or importing new hits,\n"
    "the \"Search subfolders for files\" flag of the parent folder must be removed.\n\n"
    "Do you wish to turn 'Search subfolders for files' off for the parent folder?";

namespace {

// Sorts in the container's own ascending order; the caller applies a descending view while
// reading.
void SortContainerForView(TContainer& container, TInputColumn column) {
  switch (column) {
    case TInputColumn::Files: container.SortByName(); break;
    case TInputColumn::Size: container.SortBySize(); break;
    case TInputColumn::Modified: container.SortByModified(); break;
    case TInputColumn::Hits: container.SortByHits(); break;
    case TInputColumn::Imported: container.SortByProgress(); break;
  }
}

void AppendInputRow(TInput* input, TInputColumn column, bool descending,
                    std::vector<TInput*>& rows) {
  rows.push_back(input);
  auto* container = AdvCast<TContainer>(input);
  // A collapsed container still gets its own row, but its entries are neither sorted nor visited.
  if (!container || container->Collapsed()) return;
  SortContainerForView(*container, column);
  const int32_t count = container->GetInputCount();
  for (int32_t i = 0; i < count; ++i) {
    // Descending reads the sorted list backwards: with three entries the indexes are 2, 1, 0. The
    // recursive call puts the rows of an entry's own children before its next sibling.
    AppendInputRow(container->GetInput(descending ? count - 1 - i : i), column, descending, rows);
  }
}

}  // namespace

void FlattenInputs(const TInputs& tree, TInputColumn sort_column, bool descending,
                   std::vector<TInput*>& rows) {
  // The top level keeps its list order whatever the sort column is. Rows are appended, so a caller
  // who wants only this tree passes an empty vector.
  for (int32_t i = 0; i < tree.Count(); ++i) {
    AppendInputRow(tree.GetInput(i), sort_column, descending, rows);
  }
}

int32_t InputRowImage(const TInput& input) {
  int32_t image = 2;
  // The specific classes are tested before TContainer, so that one which is also a container keeps
  // its own picture.
  if (IsA<TSqlHost>(&input)) {
    image = 12;
  } else if (IsA<TSQLServer>(&input) || IsA<TSqlDatabase>(&input)) {
    image = 6;
  } else if (IsA<TSQLTable>(&input)) {
    image = 8;
  } else if (IsA<TContainer>(&input)) {
    image = 1;
  }
  return input.HasIssues() ? image + 3 : image;
}

int32_t InputRowState(const TInput& input) {
  const auto* container = AdvCast<TContainer>(&input);
  if (!container) return kInputStateNone;
  // Tested before the entry count, so a collapsed container shows its plus even when it is empty.
  if (container->Collapsed()) return kInputStateCollapsed;
  return container->GetInputCount() > 0 ? kInputStateExpanded : kInputStateNone;
}

TInputRowColors InputRowColors(const TInput& input) {
  TInputRowColors colors;
  // Issues outrank the file type, but only while the input is enabled. A disabled gzip file stays
  // blue, and another disabled input with issues turns grey.
  if (input.Enabled() && input.HasIssues()) {
    colors.font = clRed;
  } else if (IsA<TGZipFile>(&input) || IsA<TBzipFile>(&input)) {
    colors.font = clBlue;
  } else {
    colors.font = input.Enabled() ? clWindowText : clGrayText;
  }
  colors.background = IsA<TContainer>(&input) ? kInputContainerColor : clWindow;
  return colors;
}

std::string InputSizeText(int64_t used, int64_t size, int32_t size_unit, bool show_used) {
  // An unknown size hides the amount read as well, even when show_used is set.
  if (size < 0) return "?";
  if (!show_used) return FormatSizeWithUnit(size_unit, size);
  return FormatSizeWithUnit(size_unit, used) + " / " + FormatSizeWithUnit(size_unit, size);
}

std::vector<std::string> InputRowTexts(const TInput& input, const TInputUnits& units) {
  std::vector<std::string> texts;
  texts.reserve(kInputColumnCount);
  // Cell texts are read as markup, so a name holding "<" or "&" would be misdrawn without
  // escaping.
  texts.push_back(EncodeHTML(input.Location()));
  texts.push_back(
      InputSizeText(input.GetUsed(), input.GetSize(), units.size_unit, units.show_used));
  const double modified = input.GetModified();
  // Zero and negative dates both count as unknown.
  texts.push_back(modified > 0 ? FormatDateTime("ddddd tt", modified) : "Unknown");
  texts.push_back(FormatCountColumn(units.count_unit, static_cast<int64_t>(input.GetHits())));
  texts.push_back(FormatPercent(input.GetProgress()));
  return texts;
}

std::vector<std::string> InputColumnHeaders(int32_t size_unit) {
  return {"Files", FormatUnitCaption("Size", size_unit), "Modified", "Hits", "Imported"};
}

std::vector<std::string> InputColumnFooters(const TInputs* tree, const TInputUnits& units) {
  // Starts with five empty texts. The Modified footer at index 2 is never filled, since dates have
  // no total.
  std::vector<std::string> footers(kInputColumnCount);
  if (!tree) return footers;
  footers[0] = "Files: " + FormatCount(tree->GetFileCount());
  footers[1] = InputSizeText(tree->GetUsed(), tree->GetSize(), units.size_unit, units.show_used);
  footers[3] = FormatCountColumn(units.count_unit, static_cast<int64_t>(tree->GetHits()));
  footers[4] = FormatPercent(tree->GetProgress());
  return footers;
}

std::string DeleteInputsQuestion(int32_t selected_count, bool focused_has_hits) {
  std::string question = "Are you sure you want to delete the selected inputs from the list?";
  // One selected row without hits gets the short question; two rows get the long one even when the
  // focused input has no hits.
  if (selected_count != 1 || focused_has_hits) {
    question += "\n\nThis will not erase the data imported or delete it from the disk.";
  }
  return question;
}
