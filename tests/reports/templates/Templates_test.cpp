/*
 * Exercises template catalogues and styles as objects in memory and as XML. A helper builds a
 * catalogue with a branch of users and a display of sites below it; the tests write it out, read
 * it back, merge another into it or add empty items to its XML. Whole catalogues are compared
 * through their XML, while parent links and depth are checked on the objects. The style test
 * covers names, duplicates and the generated description.
 */
#include "reports/templates/Templates.h"

#include <string>

#include <gtest/gtest.h>

#include "foundation/collections/AdvBooleans.h"
#include "model/summaries/Selections.h"
#include "reports/templates/Displays.h"
#include "reports/templates/Elements.h"
#include "reports/templates/Styles.h"
#include "tests/TestData.h"
#include "tests/model/selection/RecordingContext.h"
#include "tests/model/selection/TempFolder.h"
#include "tests/model/summaries/SummaryTesting.h"
#include "tests/reports/ReportTesting.h"

namespace {

// "Activity": users (top 10 by hits, an overview of sites by department)
// with a table and chart of their sites below each user.
TRef<TTemplates> TwoLevelCatalogue() {
  auto templates = MakeRef<TTemplates>();
  TTemplate* activity = templates->Force("Activity");
  activity->SetDescription("Users & their sites");
  TBranchElement& root = activity->Root();

  auto users = MakeRef<TBranchElement>();
  users->SetSummaries("Users");
  users->Selection().SelectTop(10);
  users->SetSortColumn(2);
  users->SetSortDirection(-1);
  users->Overview().Summaries().Add("Sites", "Departments");
  users->Overview().Overalls = false;
  // Kept because users hands its object to the root on the next line, while the sites still have
  // to be added below it.
  TBranchElement* user_branch = users.get();
  root.Add(users.release());

  auto sites = MakeRef<TDisplayElement>();
  // The angle brackets, like the ampersand in the description, have to be escaped in the XML and
  // restored on reading.
  sites->SetName("Sites <visited>");
  sites->SetSummaries("Sites");
  sites->Table().Columns().Add(true);
  sites->Table().Columns().Add(false);
  sites->Chart().Versus = 3;
  sites->Chart().Keep = 12;
  user_branch->Add(sites.release());
  return templates;
}

class TemplatesTest : public ::testing::Test {
 protected:
  TemplatesTest() { RegisterAllClasses(); }
};

TEST_F(TemplatesTest, ATwoLevelTemplateIsWrittenByteForByteAndReadBackEqual) {
  auto templates = TwoLevelCatalogue();
  const std::string xml = XmlOf(*templates);
  // The stored bytes pin the format itself; a round trip alone would miss a change made to both
  // writing and reading.
  EXPECT_EQ(xml, GoldenBytes("reports/templates/data/two-level.Templates.xml", xml));

  auto loaded = MakeRef<TTemplates>();
  ReadXml(xml, *loaded);
  EXPECT_EQ(XmlOf(*loaded), xml);
  TBranchElement& root = loaded->Find("activity")->Root();
  ASSERT_EQ(root.GetCount(), 1);
  auto* users = static_cast<TBranchElement*>(root.GetElement(0));
  EXPECT_EQ(users->Parent(), &root);
  EXPECT_EQ(users->GetElement(0)->Parent(), users);
  EXPECT_EQ(users->GetElement(0)->GetDepth(), 2);
  EXPECT_EQ(root.CountElements(), 2);  // the display leaf counts nothing
}

TEST_F(TemplatesTest, MergingANameInAnotherCaseReplacesTheTemplateAndKeepsOneEntry) {
  auto templates = TwoLevelCatalogue();
  templates->Force("Other");
  auto incoming = MakeRef<TTemplates>();
  TTemplate* replacement = incoming->Force("ACTIVITY");
  replacement->SetDescription("Sites only");
  replacement->Root().Add(MakeRef<TDisplayElement>().release());
  TTemplate* added = incoming->Force("New");

  // Names match without regard to case: "ACTIVITY" takes the place of "Activity" with its own
  // spelling and elements, "Other" stays and "New" is added, so 2 + 1 = 3.
  templates->Merge(*incoming);
  ASSERT_EQ(templates->Count(), 3);
  TTemplate* activity = templates->Find("activity");
  EXPECT_EQ(activity->Name(), "ACTIVITY");
  EXPECT_EQ(activity->Description(), "Sites only");
  ASSERT_EQ(activity->Root().GetCount(), 1);
  EXPECT_TRUE(IsA<TDisplayElement>(activity->Root().GetElement(0)));
  EXPECT_EQ(activity->Root().GetElement(0)->Parent(), &activity->Root());
  EXPECT_EQ(templates->Find("new"), added);  // taken by reference
  EXPECT_EQ(templates->Find("missing"), nullptr);
}

// Templates and elements stored as nil are left out of the templates file
// with one warning naming it; the rest loads whole.
TEST_F(TemplatesTest, TemplatesAndElementsStoredAsNilAreLeftOutWithOneWarning) {
  TRecordingContext context;
  ::TTempFolder folder;
  const std::string path = folder.File("Default.Templates");
  std::string xml = XmlOf(*TwoLevelCatalogue());
  // All four inserted items carry the number 7, yet the real items keep their order, so the number
  // does not decide the position.
  const std::string empty = "<item name=\"Item[7]\">\r\n</item>\r\n";
  const std::string children = "classname=\"TElements\">\r\n";
  xml.insert(xml.find(children) + children.size(), empty);       // the root's first child
  // The text inserted above holds no class name, so this search still finds the last original
  // list.
  xml.insert(xml.rfind(children) + children.size(), empty + empty);  // the users' first
  xml.insert(xml.rfind("</object>"), empty);                        // a template
  ::TTempFolder::Write(path, xml);

  auto loaded = MakeRef<TTemplates>();
  loaded->LoadFromFile(path);
  EXPECT_EQ(XmlOf(*loaded), XmlOf(*TwoLevelCatalogue()));
  const TBranchElement& root = loaded->Find("Activity")->Root();
  EXPECT_EQ(root.GetElement(0)->Parent(), &root);
  // One warning covers the whole load: 1 item under the root, 2 under the users and 1 among the
  // templates make the 4 it names.
  ASSERT_EQ(context.problems.size(), 1u);
  EXPECT_EQ(context.problems[0], "The templates file " + path +
                                     " holds 4 empty items (stored without its object): left out.");
}

TEST_F(TemplatesTest, StylesAreForcedOnceAndDescribedFromTheirItems) {
  auto styles = MakeRef<TStyles>();
  TStyle* web = styles->Force("Web");
  web->Add("Users");
  web->AddSummaries({&TTestSites::SummariesClass()});
  web->Add("testsites");  // a duplicate, ignored
  EXPECT_EQ(styles->Force("WEB"), web);
  // Adding items leaves the description alone until it is asked for below.
  EXPECT_EQ(web->Description(), "");
  EXPECT_TRUE(styles->Exists("web"));
  EXPECT_EQ(styles->IndexOfName("mail"), -1);
  // The names come out sorted, not in the order of adding: Users went in first.
  web->DescribeFromItems();
  EXPECT_EQ(web->Description(), "TestSites, Users");

  auto loaded = MakeRef<TStyle>();
  ReadXml(XmlOf(*web), *loaded);
  EXPECT_EQ(loaded->Name(), "Web");
  EXPECT_EQ(loaded->Description(), "TestSites, Users");
  EXPECT_TRUE(loaded->HasSummaries());
  // The duplicate was not stored: "testsites" matched "TestSites" without regard to case.
  EXPECT_EQ(loaded->Count(), 2);
}

}  // namespace
