/*
 * Translates between the style, column and direction stored in a selection and the plain choices
 * the frames show. There is one load and save pair for an element's selection and one for a report
 * parameter; both share the style mapping, the threshold conversion and the parsing of the typed
 * count. They differ in the lowest column they accept and in what they store for options that use
 * no column.
 */
#include "views/templates/SelectionChoices.h"

#include <algorithm>

#include "foundation/support/AdvFormats.h"
#include "foundation/support/AdvStrings.h"
#include "model/summaries/Selections.h"
#include "reports/tasks/ReportTasks.h"
#include "views/templates/ThresholdValues.h"

namespace {

// Selected and Matched both become Names, so the callers keep the difference in a flag of their
// own, wildcards or masks, from which SelectionStyleOfOption restores the style.
TSelectionOption SelectionOptionOfStyle(TSelectionStyle style) {
  switch (style) {
    case TSelectionStyle::TopOrBottom:
      return TSelectionOption::Keep;
    case TSelectionStyle::Selected:
    case TSelectionStyle::Matched:
      return TSelectionOption::Names;
    case TSelectionStyle::Filtered:
      return TSelectionOption::Having;
    case TSelectionStyle::All:
      break;
  }
  return TSelectionOption::All;
}

// Names as masks are style 3, plain names 2.
TSelectionStyle SelectionStyleOfOption(TSelectionOption option, bool masks) {
  switch (option) {
    case TSelectionOption::Keep:
      return TSelectionStyle::TopOrBottom;
    case TSelectionOption::Names:
      return masks ? TSelectionStyle::Matched : TSelectionStyle::Selected;
    case TSelectionOption::Having:
      return TSelectionStyle::Filtered;
    case TSelectionOption::All:
      break;
  }
  return TSelectionStyle::All;
}

std::vector<std::string> SelectionChoiceStrings(const TAdvStrings& strings) {
  std::vector<std::string> list;
  for (int32_t i = 0; i < strings.Count(); ++i) list.push_back(strings.GetString(i));
  return list;
}

void SelectionChoiceFill(TAdvStrings& strings, const std::vector<std::string>& list) {
  strings.Clear();
  for (const std::string& text : list) strings.Add(text);
}

}  // namespace

TSelectionChoice LoadSelectionChoice(const TSelection& selection, const TMetrics& metrics) {
  TSelectionChoice choice;
  choice.option = SelectionOptionOfStyle(selection.Style());
  choice.wildcards = selection.Style() == TSelectionStyle::Matched;
  choice.top = selection.Direction() < 0;
  choice.keep = std::to_string(selection.Keep());
  // A selection saved with All or Names holds column -1, which becomes entry 1 here, while column
  // 3 stays 3. The having column below takes the value as it is, -1 included.
  choice.keep_column = std::max(1, selection.Column());
  choice.having_column = selection.Column();
  choice.names = SelectionChoiceStrings(choice.wildcards ? selection.Filters() : selection.Names());
  // Uses the keep column because that is at least 1, where the having column may be -1.
  choice.having = FormatThreshold(choice.keep_column, selection.Value(), metrics);
  return choice;
}

void SaveSelectionChoice(const TSelectionChoice& choice, TSelection& selection,
                         const TMetrics& metrics) {
  selection.SetStyle(SelectionStyleOfOption(choice.option, choice.wildcards));
  // All and Names use no column and store -1.
  const int32_t column = choice.option == TSelectionOption::Keep     ? choice.keep_column
                         : choice.option == TSelectionOption::Having ? choice.having_column
                                                                     : -1;
  selection.SetColumn(column);
  selection.SetKeep(ParseKeptItems(choice.keep));
  selection.SetDirection(choice.top ? -1 : 1);
  // Both lists get the same names, so whichever one the style makes LoadSelectionChoice read, it
  // finds them.
  SelectionChoiceFill(selection.Names(), choice.names);
  SelectionChoiceFill(selection.Filters(), choice.names);
  // Starts from the stored value, which stays in place when ParseThreshold answers false.
  double value = selection.Value();
  if (ParseThreshold(column, choice.having, metrics, value)) selection.SetValue(value);
}

void LoadParamChoice(const TReportParam& param, const TMetrics& metrics, TParamChoice& choice) {
  const TSelection& selection = param.Selection();
  choice.rank_by = param.RankBy;
  // Two separate tests and no else: a Direction of 0, for example, keeps what the caller had put
  // in ascending.
  if (param.Direction == 1) choice.ascending = true;
  if (param.Direction == -1) choice.ascending = false;
  // Column 1 gives a keep column of 1 and a having column of 2; column 5 gives 5 for both.
  choice.keep_column = std::max(1, selection.Column());
  choice.having_column = std::max(2, selection.Column());
  choice.option = SelectionOptionOfStyle(selection.Style());
  choice.masks = selection.Style() == TSelectionStyle::Matched;
  choice.top = selection.Direction() < 0;
  choice.keep = std::to_string(selection.Keep());
  choice.having = FormatThreshold(choice.having_column, selection.Value(), metrics);
}

void SaveParamChoice(const TParamChoice& choice, TReportParam& param, const TMetrics& metrics) {
  TSelection& selection = param.Selection();
  param.RankBy = choice.rank_by;
  param.Direction = choice.ascending ? 1 : -1;
  const bool keep = choice.option == TSelectionOption::Keep;
  const bool having = choice.option == TSelectionOption::Having;
  // Column 2 is stored for All and Names, and loads back as 2 for both the keep and the having
  // column.
  selection.SetColumn(keep ? choice.keep_column : having ? choice.having_column : 2);
  // Only a Keep from the bottom stores 1. The other options store -1 whatever top holds, so they
  // load back as top.
  selection.SetDirection(keep && !choice.top ? 1 : -1);
  selection.SetStyle(SelectionStyleOfOption(choice.option, choice.masks));
  selection.SetKeep(ParseKeptItems(choice.keep));
  // For the other options the typed threshold is dropped and the stored value stays.
  if (!having) return;
  double value = selection.Value();
  // Reads the column back from the selection, so SetColumn has to come first for the text to be
  // read in the right unit.
  if (ParseThreshold(selection.Column(), choice.having, metrics, value)) selection.SetValue(value);
}

TSelectionCaptions SelectionCaptions(const std::string& noun) {
  const std::string plural = StringPlural(noun, 2);
  // The values follow the field order of TSelectionCaptions: all, keep, names, wildcards, having.
  // The noun "item" gives "Include all items." first.
  return {Format("Include all %s.", {plural}), Format("Include a number of %s based on:", {plural}),
          Format("Include the specified %s:", {plural}),
          Format("Use wildcard matching in the %s.  eg. *, ? and []", {plural}),
          Format("Include all %s with more than:", {plural})};
}

TSelectionCaptions ParamCaptions(const std::string& noun) {
  const std::string plural = StringPlural(noun, 2);
  // The empty string fills the wildcards place; without it the threshold caption would land in
  // that field.
  return {Format("Include all %s", {plural}), Format("Include a number of %s based on:", {plural}),
          Format("Include the specified %s...", {plural}), std::string(),
          Format("Include all %s with more than:", {plural})};
}
