#pragma once

// What the selection frames' controls hold, apart from the controls: the
// choice of an element's items (TfmeSelection) and of a report parameter's
// (TfmeSelectParams), loaded from and saved into the model. The frames put
// a choice into their controls and read it back; the column entries are
// the drop-downs' indexes. Qt-free.

#include <cstdint>
#include <string>
#include <vector>

class TMetrics;
class TReportParam;
class TSelection;

// The four ways of choosing items, one radio button each.
enum class TSelectionOption : uint8_t { All, Keep, Names, Having };

struct TSelectionChoice {
  TSelectionOption option = TSelectionOption::All;
  bool wildcards = false;  // the names are masks
  bool top = false;        // else bottom
  std::string keep;        // the number of items, as typed
  int32_t keep_column = 1;
  int32_t having_column = -1;
  std::string having;  // the threshold in the unit of the column shown with it
  std::vector<std::string> names;
};

// The choice of the selection: the option by Style (2 and 3 both the
// names, 3 with wildcards), the masks or the names by that, top for a
// negative Direction, the keep column max(1, Column), the having column
// Column, and the threshold in the keep column's unit.
TSelectionChoice LoadSelectionChoice(const TSelection& selection, const TMetrics& metrics);
// Style 0, 1, 3 or 2 (names with or without wildcards) or 4; Column the
// keep column (Keep), the having column (Having), else -1; Keep the typed
// count (25 when not a number); Direction -1 for top, else 1; Names and
// Filters both the names; Value the threshold read in the saved Column's
// unit when that column has one, else unchanged.
void SaveSelectionChoice(const TSelectionChoice& choice, TSelection& selection,
                         const TMetrics& metrics);

struct TParamChoice {
  TSelectionOption option = TSelectionOption::All;
  bool top = false;
  std::string keep = "5";
  int32_t keep_column = 1;
  int32_t having_column = 2;
  std::string having;
  int32_t rank_by = -1;
  bool ascending = false;  // else descending
  // The parameter was loaded with masks (Style 3): kept while the names
  // option stays chosen, as the names are chosen on another page.
  bool masks = false;
};

// The choice of the parameter: the order column RankBy, ascending for a
// Direction of 1 and descending for -1 (other values leave `ascending`),
// the keep column max(1, Column), the having column max(2, Column), the
// option by the selection's Style, top for a negative Direction, the
// threshold in the having column's unit.
void LoadParamChoice(const TReportParam& param, const TMetrics& metrics, TParamChoice& choice);
// RankBy and Direction; the selection's Column (keep or having column, else
// 2), Direction (-1 or 1 by top with Keep, else -1), Style (0, 1, 2 or 4;
// 3 for a parameter of masks whose names option stays chosen), Keep (25
// when not a number) and, with Having, Value in the Column's unit.
void SaveParamChoice(const TParamChoice& choice, TReportParam& param, const TMetrics& metrics);

// "Include all %s." and the other captions of the options, with the plural
// of the noun ("item" gives "items").
struct TSelectionCaptions {
  std::string all;
  std::string keep;
  std::string names;
  std::string wildcards;
  std::string having;
};
TSelectionCaptions SelectionCaptions(const std::string& noun);
TSelectionCaptions ParamCaptions(const std::string& noun);
