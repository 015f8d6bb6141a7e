/*
 * Exercises the tree of report elements: moving, forcing, finding and deleting children, the
 * titles and descriptions made from a selection, and loading of older or damaged XML. Small trees
 * are built by helpers whose child names spell out the order, so a whole arrangement is checked as
 * one string such as "BCDAE". A child is handed to its parent with release(), or shared with it
 * through AdvLink when the test goes on using its own reference. The fixture registers the classes
 * and fixes the locale, on which the formatted numbers in the expected texts depend.
 */
#include "reports/templates/Elements.h"

#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "foundation/support/Locales.h"
#include "model/summaries/Selections.h"
#include "reports/templates/Displays.h"
#include "reports/templates/Templates.h"
#include "tests/TestData.h"
#include "tests/reports/ReportTesting.h"

namespace {

// Shared by two tests: one loads the text as it is, the other changes a class name in it first.
std::string OldFormText() {
  std::ifstream file(TestDataFolder() / "reports/templates/data/old-form.Templates.xml");
  return {std::istreambuf_iterator<char>(file), {}};
}

// The caller owns the result and must pass it on with release() or keep it; a raw pointer taken
// from it lives only as long as some owner does.
TRef<TDisplayElement> Display(std::string_view summaries, std::string_view name = {}) {
  auto element = MakeRef<TDisplayElement>();
  element->SetSummaries(summaries);
  element->SetName(name);
  return element;
}

// A root with children named A to E.
TRef<TBranchElement> FiveChildren() {
  auto root = MakeRef<TBranchElement>();
  for (const char* name : {"A", "B", "C", "D", "E"}) root->Add(Display("Users", name).release());
  return root;
}

// Names are joined without a separator, so children "u", "s" and "u2" give "usu2"; a nameless
// child shows as "-" to keep its place visible.
std::string ChildNames(const TBranchElement& branch) {
  std::string names;
  for (int32_t i = 0; i < branch.GetCount(); ++i) {
    names += branch.GetElement(i)->Name().empty() ? "-" : branch.GetElement(i)->Name();
  }
  return names;
}

class ElementsTest : public ::testing::Test {
 protected:
  ElementsTest() { RegisterAllClasses(); }
  // Held as a member so that it covers the whole test body. Texts such as "1,000" and "$12.50"
  // need known separators and a known currency sign.
  TLocaleScope locale_{TLocale()};
};

TEST_F(ElementsTest, MoveShiftsTheOthersAndRefusesEqualOrBadIndexes) {
  struct Case {
    int32_t from, to;
    const char* order;  // empty: refused
  };
  // The target is the index the element has after the move. From 0 to 3, A is taken out of ABCDE,
  // leaving BCDE, and put in at 3: BCDAE. From 4 to 1, E leaves ABCD and goes in at 1: AEBCD. With
  // five children 5 is already out of range.
  const Case cases[] = {
      {0, 3, "BCDAE"}, {4, 1, "AEBCD"}, {3, 4, "ABCED"}, {1, 0, "BACDE"},
      {2, 2, ""},      {-1, 2, ""},     {1, 5, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
    // A new tree for each case, because a move changes the order the next case would start from.
    auto root = FiveChildren();
    if (*c.order) {
      root->Move(c.from, c.to);
      EXPECT_EQ(ChildNames(*root), c.order);
      // Moving must not detach the child from its parent.
      EXPECT_EQ(root->GetElement(c.to)->Parent(), root.get());
    } else {
      try {
        root->Move(c.from, c.to);
        FAIL() << "moved";
      } catch (const EAdvanced& e) {
        EXPECT_EQ(e.Reason(), "Cannot move item " + std::to_string(c.from) + " to " +
                                  std::to_string(c.to));
      }
      // A refused move leaves the order untouched.
      EXPECT_EQ(ChildNames(*root), "ABCDE");
    }
  }
  auto root = FiveChildren();
  // The same move given by elements: A takes the index of E, which is 4, so it ends up behind E
  // rather than before it.
  root->MoveElement(root->GetElement(0), root->GetElement(4));
  EXPECT_EQ(ChildNames(*root), "BCDEA");
}

TEST_F(ElementsTest, ForceChildAddsADisabledTopElementOnceAfterItsKin) {
  auto root = MakeRef<TBranchElement>();
  root->Add(Display("Users", "u").release());
  root->Add(Display("Sites", "s").release());

  // The existing "Users" child is a display, not a branch, so it does not count as a match and a
  // new branch is made. It goes in at 1 and pushes "s" to 2.
  TElement* forced = root->ForceChild("Users", "", TBranchElement::ClassInfo());
  EXPECT_EQ(root->IndexOf(forced), 1);  // just after the last "Users" child
  EXPECT_FALSE(forced->Enabled());
  EXPECT_EQ(forced->Selection().Style(), TSelectionStyle::TopOrBottom);
  EXPECT_EQ(forced->Selection().Direction(), -1);
  EXPECT_EQ(forced->Parent(), root.get());
  // The second call finds the branch made by the first, ignoring case, and adds nothing.
  EXPECT_EQ(root->ForceChild("USERS", "", TBranchElement::ClassInfo()), forced);
  // No child has "Protocols" as its summaries, so there is no kin to follow and the new element
  // goes to the end, after u, the forced branch and s.
  TElement* appended = root->ForceChild("Protocols", "Groups", TDisplayElement::ClassInfo());
  EXPECT_EQ(root->IndexOf(appended), 3);

  // The class must match exactly; the search runs from the last child.
  EXPECT_EQ(root->IndexOfChild("users", "", TDisplayElement::ClassInfo()), 0);
  EXPECT_EQ(root->FindChild("Users", "", TElement::ClassInfo()), nullptr);
  root->Add(Display("Users", "u2").release());
  // Both "u" at 0 and "u2" at 4 match; the search from the end gives 4.
  EXPECT_EQ(root->IndexOfChild("Users", "", TDisplayElement::ClassInfo()), 4);
  EXPECT_EQ(root->IndexOfName("U2"), 4);

  // The four displays add to neither count, and the second count leaves out the root as well.
  EXPECT_EQ(root->CountElements(), 2);  // the root and the forced branch
  EXPECT_EQ(root->CountBranches(), 1);
  // Both forced elements go, since ForceChild made them disabled; u, s and u2 stay in their order.
  root->DeleteDisabled();
  EXPECT_EQ(ChildNames(*root), "usu2");
  root->Remove(root->GetElement(1));
  EXPECT_EQ(ChildNames(*root), "uu2");
}

TEST_F(ElementsTest, TitlesAndDescriptionsFollowTheSelection) {
  // A case holds a setup for a new "Users" display and the texts it must give. The lambdas capture
  // nothing, which lets them convert to the plain function pointer.
  struct Case {
    const char* what;
    void (*setup)(TDisplayElement&);
    const char* title;
    const char* description;
  };
  // The selection's column decides the words after "by", and hits are used where the setup sets no
  // column. An alias replaces the word Users, while a name replaces the whole title and, in lower
  // case, the start of the description: "Heavy USERS" with a top 3 gives "heavy users by hits",
  // without the 3.
  const Case cases[] = {
      {"all", [](TDisplayElement&) {}, "All Users", "all users"},
      {"top by rank", [](TDisplayElement& e) { e.Selection().SelectTop(10), e.Selection().SetColumn(0); },
       "Top 10 Users", "top 10 users by rank"},
      {"top by name", [](TDisplayElement& e) { e.Selection().SelectTop(10), e.Selection().SetColumn(1); },
       "Top 10 Users", "top 10 users by users"},
      {"top by hits", [](TDisplayElement& e) { e.Selection().SelectTop(1000); },
       "Top 1,000 Users", "top 1,000 users by hits"},
      {"bottom by incoming", [](TDisplayElement& e) { e.Selection().SelectBottom(5), e.Selection().SetColumn(3); },
       "Bottom 5 Users", "bottom 5 users by incoming traffic"},
      {"outgoing", [](TDisplayElement& e) { e.Selection().SelectTop(5), e.Selection().SetColumn(4); },
       "Top 5 Users", "top 5 users by outgoing traffic"},
      {"total", [](TDisplayElement& e) { e.Selection().SelectTop(5), e.Selection().SetColumn(5); },
       "Top 5 Users", "top 5 users by total traffic"},
      {"download time", [](TDisplayElement& e) { e.Selection().SelectTop(5), e.Selection().SetColumn(6); },
       "Top 5 Users", "top 5 users by download time"},
      {"browsing time", [](TDisplayElement& e) { e.Selection().SelectTop(5), e.Selection().SetColumn(7); },
       "Top 5 Users", "top 5 users by browsing time"},
      {"size cost", [](TDisplayElement& e) { e.Selection().SelectTop(5), e.Selection().SetColumn(8); },
       "Top 5 Users", "top 5 users by cost based on $1.00 MB"},
      {"time cost", [](TDisplayElement& e) { e.Selection().SelectTop(5), e.Selection().SetColumn(9); },
       "Top 5 Users", "top 5 users by cost based on duration"},
      {"names",
       [](TDisplayElement& e) {
         // The names are listed in the order they were added, not sorted: bob comes before Ann.
         e.Selection().SetStyle(TSelectionStyle::Selected);
         e.Selection().Names().Add("bob");
         e.Selection().Names().Add("Ann");
       },
       "Selected Users", "selected users (bob, Ann)"},
      {"masks", [](TDisplayElement& e) { e.Selection().SelectMatching("*.COM"); }, "Matched Users",
       "matched users (*.COM)"},
      {"hits threshold",
       [](TDisplayElement& e) {
         // No column is set here, so the threshold is a number of hits.
         e.Selection().SetStyle(TSelectionStyle::Filtered);
         e.Selection().SetValue(12345);
       },
       "Filtered Users", "filtered users with more than 12,345 hits"},
      {"traffic threshold",
       [](TDisplayElement& e) {
         e.Selection().SetStyle(TSelectionStyle::Filtered);
         e.Selection().SetColumn(5);
         // Traffic thresholds are held in bytes: 3 times 1048576 is shown as 3.00 MB.
         e.Selection().SetValue(3 * 1048576.0);
       },
       "Filtered Users", "filtered users with more than 3.00 MB total traffic"},
      {"time threshold",
       [](TDisplayElement& e) {
         e.Selection().SetStyle(TSelectionStyle::Filtered);
         e.Selection().SetColumn(7);
         // Time thresholds are held in milliseconds: 90000 is 90 seconds, shown as 00:01:30.
         e.Selection().SetValue(90000);
       },
       "Filtered Users", "filtered users with more than 00:01:30 browsing time"},
      {"cost threshold",
       [](TDisplayElement& e) {
         e.Selection().SetStyle(TSelectionStyle::Filtered);
         e.Selection().SetColumn(8);
         e.Selection().SetValue(12.5);
       },
       "Filtered Users", "filtered users with more than $12.50 cost based on $1.00 MB"},
      {"aliased", [](TDisplayElement& e) { e.SetAliases("Departments"), e.Selection().SelectTop(3); },
       "Top 3 Departments", "top 3 departments by hits"},
      {"named", [](TDisplayElement& e) { e.SetName("Heavy USERS"), e.Selection().SelectTop(3); },
       "Heavy USERS", "heavy users by hits"},
  };
  auto root = MakeRef<TBranchElement>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto element = Display("Users");
    // The root gets a reference of its own, so `element` stays valid for the setup and the checks
    // that follow.
    root->Add(AdvLink(element.get()));
    c.setup(*element);
    std::string text;
    element->GetTitle(2, text);  // the count of rows plays no part
    EXPECT_EQ(text, c.title);
    element->GetDescription(text);
    // Table and chart are both visible on a new display, so the same opening holds for every case.
    EXPECT_EQ(text, std::string("Table and chart of ") + c.description);
  }
}

TEST_F(ElementsTest, TheRootAndBranchesDescribeThemselves) {
  auto root = MakeRef<TBranchElement>();
  std::string text;
  // The root has neither summaries nor a parent, and stands for the whole organization.
  root->GetDescription(text);
  EXPECT_EQ(text, "Drilldown of Organization");
  root->GetCaption(text);
  EXPECT_EQ(text, "Organization");

  auto users = MakeRef<TBranchElement>();
  users->SetSummaries("Users");
  users->Selection().SelectTop(10);
  // Taken before release() gives up the reference; the pointer stays valid because the root then
  // owns the branch.
  TBranchElement* branch = users.get();
  root->Add(users.release());
  EXPECT_FALSE(branch->HasSelection());  // no overview, no child with a selection
  branch->Overview().Summaries().Add("Sites", "");
  EXPECT_EQ(branch->Overview().Summaries().Add("Sites", ""), 0);  // present: not added again
  EXPECT_TRUE(branch->HasSelection());
  branch->GetDescription(text);
  // A branch is described by its overview and its own selection, while the root above, with no
  // overview, is a drilldown.
  EXPECT_EQ(text, "Overview of top 10 users by hits");

  auto leaf = Display("Sites");
  leaf->Table().SetVisible(false);
  // What counts is whether the chart would show something: a Keep of 0 makes IsVisible false in
  // spite of the flag.
  leaf->Chart().Keep = 0;  // visible flag set, but nothing drawn
  EXPECT_FALSE(leaf->Chart().IsVisible());
  TDisplayElement* display = leaf.get();
  branch->Add(leaf.release());
  display->GetDescription(text);
  EXPECT_EQ(text, "Chart of all sites");
  // Ancestry reaches past the direct parent, here to the grandparent, and runs upwards only.
  EXPECT_TRUE(display->HasAncestor(root.get()));
  EXPECT_FALSE(branch->HasAncestor(display));
}

TEST_F(ElementsTest, OlderFilesWithoutEnabledAndWithAStringSetOverviewLoad) {
  auto templates = MakeRef<TTemplates>();
  ReadXml(OldFormText(), *templates);
  TBranchElement& root = templates->Find("Old")->Root();
  // The stored element has no Enabled key, and must then count as enabled rather than be hidden.
  EXPECT_TRUE(root.Enabled());
  EXPECT_TRUE(root.Collapsed());
  ASSERT_EQ(root.Overview().Summaries().Count(), 2);
  EXPECT_EQ(root.Overview().Summaries().GetCaption(0), "Sites");
  // The old string set held names only, so the entries made from it have empty values.
  EXPECT_EQ(root.Overview().Summaries().GetValue(1), "");
  ASSERT_EQ(root.GetCount(), 1);
  TElement* child = root.GetElement(0);
  EXPECT_TRUE(child->Enabled());
  EXPECT_EQ(child->Parent(), &root);
  std::string text;
  child->GetDescription(text);
  EXPECT_EQ(text, "Table of departments by hits");

  // Saved back in the current form, and read again the same.
  const std::string current = XmlOf(*templates);
  // Saving turns the old string set into the current overview class, so the old form does not come
  // back.
  EXPECT_NE(current.find("classname=\"TOverviewSelects\""), std::string::npos);
  auto again = MakeRef<TTemplates>();
  ReadXml(current, *again);
  EXPECT_EQ(XmlOf(*again), current);
}

TEST_F(ElementsTest, AnOverviewOfAnotherStoredClassIsRefused) {
  std::string text = OldFormText();
  const std::string set = "classname=\"TStringSet\"";
  // Only the class name changes and the text stays well-formed, so the failure comes from the
  // class check and not from the XML parser.
  text.replace(text.find(set), set.size(), "classname=\"TAdvStrings\"");
  auto templates = MakeRef<TTemplates>();
  try {
    ReadXml(text, *templates);
    FAIL() << "read";
  } catch (const EAdvanced& e) {
    EXPECT_NE(e.Reason().find("found object TAdvStrings"), std::string::npos) << e.Reason();
  }
}

TEST_F(ElementsTest, ChildrenReadBeforeAFailureKeepTheirParent) {
  auto root = FiveChildren();
  std::string xml = XmlOf(*root);
  // The fourth child names a class no one registered.
  std::size_t at = 0;
  // Each search starts one past the last hit, so four rounds end at the fourth child, D.
  for (int i = 0; i < 4; ++i) at = xml.find("classname=\"TDisplayElement\"", at + 1);
  // 27 is the length of classname="TDisplayElement" with its quotes; it must change together with
  // the text searched for above.
  xml.replace(at, 27, "classname=\"TNoSuchElement\"");

  auto loaded = MakeRef<TBranchElement>();
  // Reading stops at D: A, B and C are already in the branch and stay there, and E is not reached.
  EXPECT_THROW(ReadXml(xml, *loaded), EAdvanced);
  EXPECT_EQ(ChildNames(*loaded), "ABC");
  for (int32_t i = 0; i < loaded->GetCount(); ++i) {
    // A child without its parent would break later walks up the tree, so the link must hold even
    // though the load failed.
    EXPECT_EQ(loaded->GetElement(i)->Parent(), loaded.get());
  }
}

}  // namespace
