#pragma once

// The template list's rules that need no widget: its rows and footer, the
// header sort (which reorders the catalogue itself, so the sorted order is
// the one saved and listed elsewhere), type-to-find, deleting the selected
// templates, the duplicate's name and the checks of "Template Properties".
// Qt-free.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TTemplate;
class TTemplates;

// "Total: " and the number of templates with thousand separators.
std::string TemplateListFooter(const TTemplates& templates);
// The first line of the description (cut before the first line feed, then
// before the first carriage return), trimmed.
std::string TemplateListDescription(std::string_view description);

// Sorts the catalogue by name (column 0) or description (column 1), both
// ignoring case, in the direction (+1 or -1); another column leaves it.
void SortTemplateCatalogue(TTemplates& templates, int32_t column, int32_t direction);

// From `start` (0 when not a row), wrapping once: the first row whose name
// begins with `text`, ignoring case; -1 when none does or there are no rows.
int32_t FindTemplateRow(const TTemplates& templates, int32_t start, std::string_view text);

// The selected rows deleted from the highest index down, so that lower
// indexes stay valid; indexes that are no template are skipped. Answers the
// number deleted.
int32_t DeleteTemplateRows(TTemplates& templates, std::vector<int32_t> rows);

// "Are you sure you want to delete the template\r'%s'?".
std::string DeleteTemplateQuestion(const TTemplate& template_);

// "Copy of " and the name.
std::string DuplicateTemplateName(std::string_view name);

// Why "Template Properties" may not close with OK and `name`: "You need to
// enter a name." for an empty one, "The specified name already exists." for
// another template's; "" when it may (the template's own name, in any case,
// is always accepted).
std::string TemplateNameProblem(const TTemplates* templates, const TTemplate& template_,
                                std::string_view name);

// What the task pad's "Templates" group and the list's popup offer: adding
// always; editing with a selected template and fewer than two selected
// rows; deleting with a selected template; duplicating with a selected
// template and exactly one selected row; deleting all with any template;
// following (the Down button) with exactly one selected row while the list
// shows.
struct TTemplateListCommands {
  bool follow = false;
  bool add = true;
  bool edit = false;
  bool remove = false;
  bool remove_all = false;
  bool duplicate = false;
};
TTemplateListCommands TemplateListCommandsOf(bool has_selected, int32_t selected_rows,
                                             int32_t count, bool list_shown);
