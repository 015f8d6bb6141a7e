// The Templates dock's locations, task pad and texts.

#include "views/templates/TemplatesDockStates.h"

#include "reports/templates/Templates.h"

// The template's name is the last part, which is what TemplateOfLocation looks up to get back to
// the template.
std::vector<std::string> TemplateLocationParts(const TTemplate* current) {
  if (!current) return {kTemplatesDockName};
  return {kTemplatesDockName, current->Name()};
}

TTemplate* TemplateOfLocation(std::span<const std::string> parts, bool guide,
                              const TTemplates& templates) {
  // A single part is the list itself, so no template is looked up.
  if (guide || parts.size() < 2) return nullptr;
  return templates.Find(parts.back());
}

std::string TemplatesLocationText(bool guide, const TTemplate* current) {
  if (guide) return "Guide";
  if (current) return std::string(kTemplatesDockName) + " | " + current->Name();
  return kTemplatesDockName;
}

// The three extra entries are home at 0, the list at 1 and the guide at the end. With four
// templates there are seven entries: the templates take 2 to 5 and the guide 6.
int32_t TemplatesLocationCount(const TTemplates& templates) { return templates.Count() + 3; }

int32_t TemplatesLocationIndex(bool guide, const TTemplates& templates, const TTemplate* current) {
  if (guide) return TemplatesLocationCount(templates) - 1;
  const int32_t index = current ? templates.IndexOf(current) : -1;
  // No current template, or one not in the catalogue, falls back to the list's entry.
  return index < 0 ? 1 : index + 2;
}

// The reverse of TemplatesLocationIndex; it must change together with that and the count. Index 1
// and any index out of range give the root.
TTemplatesEntry TemplatesEntryOf(int32_t index, const TTemplates& templates) {
  if (index == 0) return {TTemplatesEntryKind::Home, -1};
  if (index == TemplatesLocationCount(templates) - 1) return {TTemplatesEntryKind::Guide, -1};
  if (index >= 2 && index - 2 < templates.Count())
    return {TTemplatesEntryKind::Template, index - 2};
  return {TTemplatesEntryKind::Root, -1};
}

TTemplatesPad TemplatesPadOf(const TTemplatesPadFacts& facts) {
  TTemplatesPad pad;
  pad.templates = TemplateListCommandsOf(facts.has_selected, facts.selected_rows, facts.templates,
                                         facts.list_shown);
  pad.down = pad.templates.follow;
  pad.save = facts.templates > 0;
  pad.report = facts.reports_available && facts.templates > 0 && facts.open_storages > 0;
  // Builds on `report`, so whatever rules out a report rules out repeating the last one too.
  pad.rereport = pad.report && facts.has_last_task && facts.last_template_exists;
  if (pad.rereport) pad.rereport_caption = RereportCaption(facts.last_template);
  pad.elements = facts.template_current && facts.focused_element && !facts.guide;
  // Otherwise `element` keeps its defaults, with every command off.
  if (pad.elements) pad.element = ElementCommandsOf(facts.focused_element, facts.clipboard_full);
  return pad;
}

std::string RereportCaption(std::string_view template_name) {
  std::string caption = "Generate last ";
  for (char c : template_name) {
    // A single ampersand in a caption marks the shortcut letter, so it is doubled to show as
    // itself: "R&D" gives "Generate last R&&D".
    if (c == '&') caption += '&';
    caption += c;
  }
  return caption;
}

std::string MergeTemplatesQuestion(std::string_view file) {
  return "Would you like to merge the following file into your existing templates?\r\r" +
         std::string(file);
}

std::string TemplateRequestBody() {
  return "Vorlex Support provides the service of building template reports to match your exact "
         "requirements.  We do not guarantee that we can fulfill all of your requests, but we "
         "will endeavour to help you when we can. Please note that most simple requests may be "
         "handled through our normal support assurance but more complex or time consuming "
         "requests may incur a cost.\r\r"
         "Please enter a detailed description of the requested report and include any relevant "
         "information:\r\r";
}
