#pragma once

// The Templates dock's rules that need no widget: which template a location
// names, the title's text, the locations drop-down's index and entries,
// what the task pad offers, and the texts of its questions and of the
// template request. Qt-free.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "views/templates/TemplateCatalogueRules.h"
#include "views/templates/TemplateTrees.h"

class TTemplate;
class TTemplates;

inline constexpr char kTemplatesDockName[] = "Templates";

// ("Templates") without a template, else ("Templates", its name).
std::vector<std::string> TemplateLocationParts(const TTemplate* current);
// The template the location names: none at the guide, for fewer than two
// parts, or when the catalogue has no template of the last part's name
// (the list shows then).
TTemplate* TemplateOfLocation(std::span<const std::string> parts, bool guide,
                              const TTemplates& templates);
// "Guide" at the guide, "Templates | <name>" with a current template, else
// "Templates".
std::string TemplatesLocationText(bool guide, const TTemplate* current);

// The drop-down's entries are "Home", "Templates", one per template in
// catalogue order, and "Guide" last.
int32_t TemplatesLocationCount(const TTemplates& templates);
// The entry shown: the last at the guide, 1 without a current template,
// else the template's catalogue index plus 2.
int32_t TemplatesLocationIndex(bool guide, const TTemplates& templates, const TTemplate* current);
// What choosing an entry does.
enum class TTemplatesEntryKind { Home, Guide, Template, Root };
struct TTemplatesEntry {
  TTemplatesEntryKind kind = TTemplatesEntryKind::Root;
  int32_t template_index = -1;
};
TTemplatesEntry TemplatesEntryOf(int32_t index, const TTemplates& templates);

// What the dock shows and holds, for the task pad.
struct TTemplatesPadFacts {
  bool guide = false;
  bool list_shown = false;
  int32_t selected_rows = 0;
  // The current template, else the list's focused one, exists.
  bool has_selected = false;
  bool template_current = false;
  const TElement* focused_element = nullptr;
  bool clipboard_full = false;
  int32_t templates = 0;
  int32_t open_storages = 0;
  // The report wizard is there to run a report.
  bool reports_available = false;
  // The last report task's template, when there is a last task.
  bool has_last_task = false;
  std::string last_template;
  bool last_template_exists = false;
};
struct TTemplatesPad {
  bool down = false;
  bool save = false;
  bool report = false;
  bool rereport = false;
  std::string rereport_caption;
  TTemplateListCommands templates;
  // The group "Elements" shows.
  bool elements = false;
  TElementCommands element;
};
TTemplatesPad TemplatesPadOf(const TTemplatesPadFacts& facts);

// "Generate last " and the name with every "&" doubled (a menu would take
// one as an accelerator).
std::string RereportCaption(std::string_view template_name);

inline constexpr char kSaveTemplatesBeforeClear[] =
    "Do you wish to save your current templates before they are cleared?";
// "Would you like to merge the following file into your existing
// templates?", two carriage returns and the file.
std::string MergeTemplatesQuestion(std::string_view file);

inline constexpr char kTemplateRequestSubject[] = "Report Request";
// The request's body: the service's terms, then the prompt for the report
// wanted, each followed by two carriage returns.
std::string TemplateRequestBody();
