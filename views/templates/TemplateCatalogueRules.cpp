// The template list's rows, sort, find, deletes and name checks.

#include "views/templates/TemplateCatalogueRules.h"

#include <algorithm>
#include <functional>

#include "foundation/support/AdvFormats.h"
#include "foundation/support/AdvStrings.h"
#include "model/selection/Metrics.h"
#include "reports/templates/Templates.h"

std::string TemplateListFooter(const TTemplates& templates) {
  return "Total: " + FormatCount(templates.Count());
}

// When a line break is missing, find gives npos and substr keeps the whole text. "  Sales\r\nby
// month" is cut to "  Sales\r", then to "  Sales", and trimmed to "Sales". A first line of blanks
// alone gives an empty string.
std::string TemplateListDescription(std::string_view description) {
  description = description.substr(0, description.find('\n'));
  description = description.substr(0, description.find('\r'));
  const auto first = description.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = description.find_last_not_of(" \t");
  return std::string(description.substr(first, last - first + 1));
}

void SortTemplateCatalogue(TTemplates& templates, int32_t column, int32_t direction) {
  // The sort calls take no direction, so it has to be set on the catalogue before them.
  templates.SetDirection(direction);
  if (column == 0) templates.SortByName();
  if (column == 1) templates.SortByDescription();
}

int32_t FindTemplateRow(const TTemplates& templates, int32_t start, std::string_view text) {
  const int32_t count = templates.Count();
  // Besides answering early, this keeps the modulo below from dividing by zero.
  if (count == 0) return -1;
  if (start < 0 || start >= count) start = 0;
  int32_t row = start;
  // The start row itself is tested first and each row once: with 5 rows and start 3 the order is
  // 3, 4, 0, 1, 2.
  do {
    if (StringCompareInsensitiveLength(templates.GetTemplate(row)->Name(), text, text.size()) ==
        0) {
      return row;
    }
    row = (row + 1) % count;
  } while (row != start);
  return -1;
}

int32_t DeleteTemplateRows(TTemplates& templates, std::vector<int32_t> rows) {
  std::sort(rows.begin(), rows.end(), std::greater<>());
  // unique drops only adjacent duplicates, hence the sort before it. {2, 5, 2} becomes 5, 2; a
  // second 2 would delete the template that had moved up into that row.
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  int32_t deleted = 0;
  for (int32_t row : rows) {
    if (row < 0 || row >= templates.Count()) continue;
    templates.Remove(templates.GetObject(row));
    ++deleted;
  }
  return deleted;
}

std::string DeleteTemplateQuestion(const TTemplate& template_) {
  return Format("Are you sure you want to delete the template\r'%s'?", {template_.Name()});
}

std::string DuplicateTemplateName(std::string_view name) { return "Copy of " + std::string(name); }

// The template's own name is accepted before the catalogue is searched, otherwise Find could
// report the template as its own duplicate. Changing "Sales" to "SALES" therefore passes. Without
// a catalogue only the empty name is refused.
std::string TemplateNameProblem(const TTemplates* templates, const TTemplate& template_,
                                std::string_view name) {
  if (name.empty()) return "You need to enter a name.";
  if (StringCompareInsensitive(name, template_.Name()) == 0) return {};
  if (templates && templates->Find(name) != nullptr) return "The specified name already exists.";
  return {};
}

// The two inputs are tested separately: with a selected template but no selected rows, editing and
// deleting are offered while duplicating is not. `add` keeps its default of true.
TTemplateListCommands TemplateListCommandsOf(bool has_selected, int32_t selected_rows,
                                             int32_t count, bool list_shown) {
  TTemplateListCommands commands;
  commands.follow = list_shown && selected_rows == 1;
  commands.edit = has_selected && selected_rows < 2;
  commands.remove = has_selected;
  commands.remove_all = count > 0;
  commands.duplicate = has_selected && selected_rows == 1;
  return commands;
}
