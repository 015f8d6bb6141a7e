/*
 * Checks the rules that decide what the templates dock shows: how a location maps to a template
 * and back, which entry an index stands for, which commands the pad offers and the wording of two
 * texts. The pad is computed from a plain set of facts, so the test changes one or a few facts,
 * computes it again and compares.
 */
#include "views/templates/TemplatesDockStates.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "reports/templates/Elements.h"
#include "reports/templates/Templates.h"
#include "tests/reports/ReportTesting.h"

namespace {

// "R&D use" is there for its ampersand, which menu and button captions treat specially.
TRef<TTemplates> TemplatesDockCatalogue() {
  RegisterAllClasses();
  TRef<TTemplates> templates = MakeRef<TTemplates>();
  for (const char* name : {"Daily", "R&D use", "Weekly"}) templates->Force(name);
  return templates;
}

TEST(TemplatesDockStates, LocationsNameTheTemplateAndItsEntry) {
  TRef<TTemplates> templates = TemplatesDockCatalogue();
  TTemplate* weekly = templates->GetTemplate(2);
  const std::vector<std::string> at_weekly = TemplateLocationParts(weekly);
  EXPECT_EQ(at_weekly, (std::vector<std::string>{"Templates", "Weekly"}));
  // The name is looked up again in the catalogue, ignoring case, instead of keeping a pointer, so
  // a location stays usable after its template is gone. With the guide flag set the answer is null
  // even for a valid name.
  EXPECT_EQ(TemplateOfLocation(at_weekly, false, *templates), weekly);
  EXPECT_EQ(TemplateOfLocation(std::vector<std::string>{"Templates", "WEEKLY"}, false, *templates),
            weekly);
  EXPECT_EQ(TemplateOfLocation(at_weekly, true, *templates), nullptr);
  EXPECT_EQ(TemplateOfLocation(TemplateLocationParts(nullptr), false, *templates), nullptr);
  // A template renamed or deleted elsewhere: the list shows.
  EXPECT_EQ(TemplateOfLocation(std::vector<std::string>{"Templates", "Gone"}, false, *templates),
            nullptr);

  EXPECT_EQ(TemplatesLocationText(false, weekly), "Templates | Weekly");
  EXPECT_EQ(TemplatesLocationText(false, nullptr), "Templates");
  EXPECT_EQ(TemplatesLocationText(true, nullptr), "Guide");

  // Home, Templates, Daily, R&D use, Weekly, Guide.
  EXPECT_EQ(TemplatesLocationCount(*templates), 6);
  // Home and the root entry come first, so a template sits at its own index plus 2: Weekly, 2,
  // gives 4. The guide follows the last template, 3 + 2 = 5.
  EXPECT_EQ(TemplatesLocationIndex(false, *templates, weekly), 4);
  EXPECT_EQ(TemplatesLocationIndex(false, *templates, nullptr), 1);
  EXPECT_EQ(TemplatesLocationIndex(true, *templates, nullptr), 5);
  struct Case {
    int32_t index;
    TTemplatesEntryKind kind;
    int32_t template_index;
  };
  const Case cases[] = {
      {0, TTemplatesEntryKind::Home, -1},    {1, TTemplatesEntryKind::Root, -1},
      {2, TTemplatesEntryKind::Template, 0}, {4, TTemplatesEntryKind::Template, 2},
      {5, TTemplatesEntryKind::Guide, -1},   {9, TTemplatesEntryKind::Root, -1}};
  // Index 9 is past the six entries and falls back to the root entry rather than failing.
  for (const Case& c : cases) {
    const TTemplatesEntry entry = TemplatesEntryOf(c.index, *templates);
    EXPECT_EQ(entry.kind, c.kind) << c.index;
    EXPECT_EQ(entry.template_index, c.template_index) << c.index;
  }
}

TEST(TemplatesDockStates, PadHidesWhatCannotRun) {
  TTemplatesPadFacts facts;
  // With no facts set, adding a template is the one list command checked here that stays on.
  TTemplatesPad pad = TemplatesPadOf(facts);
  EXPECT_FALSE(pad.save);
  EXPECT_FALSE(pad.report);
  EXPECT_FALSE(pad.templates.remove_all);
  EXPECT_TRUE(pad.templates.add);
  EXPECT_FALSE(pad.elements);

  facts.templates = 3;
  facts.open_storages = 1;
  facts.has_last_task = true;
  facts.last_template = "R&D use";
  facts.last_template_exists = true;
  pad = TemplatesPadOf(facts);
  EXPECT_TRUE(pad.save);
  EXPECT_FALSE(pad.report) << "hidden while no report wizard is there";
  EXPECT_FALSE(pad.rereport);
  // Only this fact changes between the two pads, so it alone brings both report commands back.
  facts.reports_available = true;
  pad = TemplatesPadOf(facts);
  EXPECT_TRUE(pad.report);
  EXPECT_TRUE(pad.rereport);
  // The ampersand is doubled because Qt reads a single one as the mark of a shortcut letter and
  // would not show it.
  EXPECT_EQ(pad.rereport_caption, "Generate last R&&D use");
  facts.last_template_exists = false;
  // Generating the last report again needs its template to exist still.
  EXPECT_FALSE(TemplatesPadOf(facts).rereport);
  facts.open_storages = 0;
  EXPECT_FALSE(TemplatesPadOf(facts).report);

  // Elements: only with a current template, a focused element, no guide.
  TRef<TBranchElement> root = MakeRef<TBranchElement>();
  facts.template_current = true;
  // The facts hold a plain pointer, so the root must stay alive while pads are computed from them.
  facts.focused_element = root.get();
  pad = TemplatesPadOf(facts);
  EXPECT_TRUE(pad.elements);
  EXPECT_TRUE(pad.element.add_detail);
  EXPECT_FALSE(pad.element.remove) << "the root stays";
  // The guide hides the element commands although a template and an element are still set.
  facts.guide = true;
  EXPECT_FALSE(TemplatesPadOf(facts).elements);
}

TEST(TemplatesDockStates, QuestionsAndRequestTexts) {
  EXPECT_EQ(MergeTemplatesQuestion("/home/u/a.Templates"),
            "Would you like to merge the following file into your existing templates?\r\r"
            "/home/u/a.Templates");
  const std::string body = TemplateRequestBody();
  // Searching backwards from position 0 can only match at the very start, so this tests the
  // opening words.
  EXPECT_EQ(body.rfind("Vorlex Support provides the service", 0), 0u);
  EXPECT_NE(body.find("may incur a cost.\r\rPlease enter a detailed description"),
            std::string::npos);
  // The text has to end with a colon and two breaks, leaving the cursor's place for the user's own
  // description below it.
  EXPECT_EQ(body.substr(body.size() - 3), ":\r\r");
}

}  // namespace
