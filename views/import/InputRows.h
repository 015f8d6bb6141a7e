#pragma once

// What the inputs view shows, without a display: the input tree flattened
// into rows (each container followed by its entries unless it is collapsed,
// the entries sorted by the view's sort column), and per row its image,
// expand state, indent, cell texts and colours; the column footers; and the
// question asked before inputs are deleted. Main thread only; the rows
// borrow the inputs of the tree they were made from.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/gui/Colors.h"

class TInput;
class TInputs;

// The view's columns, in order.
enum class TInputColumn : int32_t { Files = 0, Size = 1, Modified = 2, Hits = 3, Imported = 4 };
inline constexpr int32_t kInputColumnCount = 5;

// The state images of a container row.
inline constexpr int32_t kInputStateNone = -1;
inline constexpr int32_t kInputStateCollapsed = 0;
inline constexpr int32_t kInputStateExpanded = 1;

// Containers are drawn on pale blue (RGB 240, 240, 255).
inline constexpr TColor kInputContainerColor = 0xFFF0F0;

// Appends the rows of `tree`: each top-level input in list order, after each
// container that is not collapsed its entries sorted by `sort_column` (the
// container's own sort; `descending` reverses it), each followed by its own
// entries. Sorting reorders the containers' lists.
void FlattenInputs(const TInputs& tree, TInputColumn sort_column, bool descending,
                   std::vector<TInput*>& rows);

// The row image: 12 an SQL host, 6 an SQL server or database, 8 a table,
// 1 any other container, 2 a file; 3 more when the input has issues.
int32_t InputRowImage(const TInput& input);
// Expanded or collapsed for a container; none for an expanded container
// without entries and for every other input.
int32_t InputRowState(const TInput& input);

struct TInputRowColors {
  TColor font = clWindowText;
  TColor background = clWindow;
};
// Red for an enabled input with issues, blue for gzip and bzip2 files, else
// the window text (enabled) or grey text (disabled); containers on pale blue.
TInputRowColors InputRowColors(const TInput& input);

// How amounts are shown: the size and count units of the metrics, and
// whether sizes read as bytes read " / " total size.
struct TInputUnits {
  int32_t size_unit = 2;
  int32_t count_unit = 0;
  bool show_used = false;
};

// The cell texts of a row (markup: the name is HTML-escaped), in column
// order.
std::vector<std::string> InputRowTexts(const TInput& input, const TInputUnits& units);

// The size cell: "?" when unknown (negative), with `show_used` "<read> / <size>".
std::string InputSizeText(int64_t used, int64_t size, int32_t size_unit, bool show_used);

// The column headers ("Size" carries the unit: "Size (MB)") and footers of
// a tree ("Files: 1,234", the size, hits and the imported share); empty
// footers without a tree.
std::vector<std::string> InputColumnHeaders(int32_t size_unit);
std::vector<std::string> InputColumnFooters(const TInputs* tree, const TInputUnits& units);

// The question before a delete: the long form names what is kept, unless
// exactly one row is selected and the focused input has no hits.
std::string DeleteInputsQuestion(int32_t selected_count, bool focused_has_hits);
// Asked when an input is deleted from a folder that searches subfolders.
extern const char* const kTurnOffSubfoldersQuestion;
