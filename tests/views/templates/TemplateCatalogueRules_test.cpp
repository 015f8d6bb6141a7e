/*
 * Checks the rules behind the template list without opening a window: row search, deletion,
 * sorting, row texts, name checks and the commands on offer. Catalogues are filled from a list of
 * names, one rule is applied, and changes of order or content are compared as a single string of
 * names. Row position matters, because searches, deletions and descriptions go by index.
 */
#include "views/templates/TemplateCatalogueRules.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "reports/templates/Templates.h"
#include "tests/reports/ReportTesting.h"

namespace {

// The order of `names` gives the row numbers the tests rely on, so the first name is row 0.
TRef<TTemplates> TemplateCatalogueOf(const std::vector<const char*>& names) {
  RegisterAllClasses();
  TRef<TTemplates> templates = MakeRef<TTemplates>();
  for (const char* name : names) templates->Force(name);
  return templates;
}

std::string TemplateCatalogueNames(const TTemplates& templates) {
  std::string text;
  for (int32_t i = 0; i < templates.Count(); ++i) text += templates.GetTemplate(i)->Name() + " ";
  return text;
}

TEST(TemplateCatalogueRules, TypeToFindComparesLeadingCharactersAndWraps) {
  TRef<TTemplates> templates = TemplateCatalogueOf({"Cab", "About", "ABC", "Zed"});
  struct Case {
    int32_t start;
    const char* text;
    int32_t found;
  };
  // The start row itself is tried first: "ab" from row 2 finds ABC there, but from row 3 it passes
  // Zed, wraps past Cab and stops at About. Starts outside the list, -1 and 9, still search it.
  const Case cases[] = {{0, "ab", 1}, {1, "ab", 1}, {2, "ab", 2}, {3, "ab", 1}, {-1, "AB", 1},
                        {9, "c", 0},  {1, "c", 0},  {0, "x", -1}, {0, "Abo", 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(FindTemplateRow(*templates, c.start, c.text), c.found) << c.start << " " << c.text;
  }
  EXPECT_EQ(FindTemplateRow(*TemplateCatalogueOf({}), 0, "a"), -1);
}

TEST(TemplateCatalogueRules, DeletingSelectedRowsRemovesExactlyThose) {
  TRef<TTemplates> templates = TemplateCatalogueOf({"t0", "t1", "t2", "t3", "t4"});
  // The numbers mean rows as they were before the call, and they need not be sorted: t0, t2 and t3
  // go. Row 7 does not exist, so it is left out of the count of 3.
  EXPECT_EQ(DeleteTemplateRows(*templates, {0, 3, 2, 7}), 3);
  EXPECT_EQ(TemplateCatalogueNames(*templates), "t1 t4 ");
}

TEST(TemplateCatalogueRules, SortingReordersTheCatalogueItself) {
  TRef<TTemplates> templates = TemplateCatalogueOf({"beta", "Alpha", "gamma"});
  templates->GetTemplate(0)->SetDescription("z");
  templates->GetTemplate(1)->SetDescription("Y");
  templates->GetTemplate(2)->SetDescription("x");
  SortTemplateCatalogue(*templates, 0, 1);
  EXPECT_EQ(TemplateCatalogueNames(*templates), "Alpha beta gamma ");
  SortTemplateCatalogue(*templates, 0, -1);
  EXPECT_EQ(TemplateCatalogueNames(*templates), "gamma beta Alpha ");
  // Column 1 sorts by description and ignores case: x, Y, z gives gamma, Alpha, beta, where a
  // plain byte comparison would put Y first.
  SortTemplateCatalogue(*templates, 1, 1);
  EXPECT_EQ(TemplateCatalogueNames(*templates), "gamma Alpha beta ");
  // Column -1 is no column, so the previous order must survive.
  SortTemplateCatalogue(*templates, -1, -1);
  EXPECT_EQ(TemplateCatalogueNames(*templates), "gamma Alpha beta ");
}

TEST(TemplateCatalogueRules, RowTextsAndNameChecks) {
  EXPECT_EQ(TemplateListDescription("  First line \nsecond"), "First line");
  EXPECT_EQ(TemplateListDescription("One\r\nTwo"), "One");
  EXPECT_EQ(TemplateListDescription(""), "");
  EXPECT_EQ(TemplateListFooter(*TemplateCatalogueOf({"a", "b"})), "Total: 2");
  EXPECT_EQ(DuplicateTemplateName("Web use"), "Copy of Web use");

  TRef<TTemplates> templates = TemplateCatalogueOf({"Daily", "Weekly"});
  // The check gets the template being renamed as well as the new name, so that its own entry does
  // not count as a duplicate.
  const TTemplate& daily = *templates->GetTemplate(0);
  EXPECT_EQ(DeleteTemplateQuestion(daily),
            "Are you sure you want to delete the template\r'Daily'?");
  struct Case {
    const char* name;
    const char* problem;
  };
  const Case cases[] = {{"", "You need to enter a name."},
                        {"DAILY", ""},  // a change of case alone
                        {"weekly", "The specified name already exists."},
                        {"Monthly", ""}};
  for (const Case& c : cases)
    EXPECT_EQ(TemplateNameProblem(templates.get(), daily, c.name), c.problem) << c.name;
  // A new template (no name yet) may not take an existing one.
  TRef<TTemplate> fresh = MakeRef<TTemplate>();
  EXPECT_EQ(TemplateNameProblem(templates.get(), *fresh, "Daily"),
            "The specified name already exists.");
}

TEST(TemplateCatalogueRules, CommandsOfferedBySelection) {
  // Spells the offered commands as letters in a fixed order; N is remove_all, since R is already
  // remove.
  const auto offered = [](const TTemplateListCommands& c) {
    return std::string(c.follow ? "F" : "") + (c.add ? "A" : "") + (c.edit ? "E" : "") +
           (c.remove ? "R" : "") + (c.remove_all ? "N" : "") + (c.duplicate ? "D" : "");
  };
  EXPECT_EQ(offered(TemplateListCommandsOf(false, 0, 0, true)), "A");
  EXPECT_EQ(offered(TemplateListCommandsOf(true, 1, 3, true)), "FAERND");
  EXPECT_EQ(offered(TemplateListCommandsOf(true, 2, 3, true)), "ARN");
  EXPECT_EQ(offered(TemplateListCommandsOf(true, 0, 3, false)), "AERN");  // the tree's template
}

}  // namespace
