// The dock guides the program ships (data/Help/, written by
// scripts/make-guides.py): one per dock, each with a title, first steps and
// a text whose links are commands its dock answers. Each guide page is
// pictured in the window.

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include <QLabel>
#include <gtest/gtest.h>

#include "app/Guides.h"
#include "app/Talladors.h"
#include "foundation/widgets/HTMLLabel.h"
#include "foundation/widgets/QtStrings.h"
#include "tests/views/ViewTesting.h"
#include "tests/views/main/MainWindowTesting.h"
#include "views/docks/DockNavigators.h"
#include "views/docks/DockRegistries.h"
#include "views/docks/DockTalladors.h"
#include "views/docks/GuideFrames.h"
#include "views/home/HomeRows.h"
#include "views/main/MainWindows.h"
#include "views/profiles/ProfilesDockRules.h"
#include "views/storages/StoragesDockCommands.h"
#include "views/summaries/SummariesDockStates.h"

namespace {

// The link identifiers of a guide text ("<a id>").
std::vector<std::string> GuideLinks(const std::string& text) {
  // The search resumes at the closing bracket of each link, so links come out in text order and
  // repeats are kept. An opening with no ">" after it ends the scan and adds nothing.
  std::vector<std::string> links;
  for (std::size_t at = text.find("<a "); at != std::string::npos; at = text.find("<a ", at)) {
    const std::size_t end = text.find('>', at);
    if (end == std::string::npos) break;
    // The three characters of "<a " are skipped at the front and the bracket is left out at the
    // end: "<a locations>" at 0 has its ">" at 12, so 9 characters from 3 give "locations".
    links.push_back(text.substr(at + 3, end - at - 3));
    at = end;
  }
  return links;
}

// Four docks are asked through the functions that sort their links, the other four through a table
// kept here. That table has to be changed by hand along with the docks' commands.
bool DockAnswersGuideLink(const std::string& dock, const std::string& link) {
  if (dock == "Home") return ClassifyHomeGuideLink(link).kind != THomeGuideLink::TKind::None;
  if (dock == "Storages") {
    const TStoragesGuideCommand command = StoragesGuideCommandFor(link);
    // NewStorage counts as unanswered here, just as Other does, so a Storages guide that links to
    // it fails the test.
    return command != TStoragesGuideCommand::Other && command != TStoragesGuideCommand::NewStorage;
  }
  if (dock == "Profiles") return ProfilesGuideCommandFor(link) != TProfilesGuideCommand::Other;
  if (dock == "Summaries") {
    // Default facts are enough, since just the kind of the action is looked at: Inherited means
    // the dock has no answer of its own.
    return SummariesGuideAction(link, TSummariesGuideFacts{}).kind !=
           TSummariesGuideAction::TKind::Inherited;
  }
  // The commands of these docks' DoGuideLink, compared without case.
  static const std::map<std::string, std::vector<std::string>> kAnswered = {
      {"Reports", {"storages", "aliases", "profiles", "templates", "aboutreports", "newreport"}},
      {"Templates",
       {"reports", "newreport", "summaries", "tasks", "newtemplate", "abouttemplates"}},
      {"Aliases", {"summaries", "reports", "aboutaliases", "newalias"}},
      {"Tasks", {"storages", "reports", "addtask", "abouttasks"}},
  };
  const auto answered = kAnswered.find(dock);
  // A dock found neither above nor in the table answers nothing, so a link in its guide fails
  // until the dock is added here.
  if (answered == kAnswered.end()) return false;
  std::string lower(link);
  // The table's entries must be in lower case, as just the link is lowered: "NewReport" matches
  // "newreport". The cast to unsigned char is needed because std::tolower is undefined for
  // negative values.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return std::find(answered->second.begin(), answered->second.end(), lower) !=
         answered->second.end();
}

class GuidePagesTest : public MainWindowTest {
 protected:
  // The window goes before the base fixture takes down what it was made with. This also runs after
  // the test that makes no window.
  void TearDown() override {
    hooks_.FreeMainWindow();
    MainWindowTest::TearDown();
  }
  // The shipped file, under the name the program looks for.
  std::string ShippedGuides() const {
    return std::string(TALLADOR_TESTS_FOLDER) + "/../data/Help/" + app_->GetProductId() + ".Guides";
  }
};

TEST_F(GuidePagesTest, EveryDockHasAGuideWhoseLinksItsDockAnswers) {
  TRef<TGuides> guides(new TGuides());
  guides->LoadFromGuidesFile(ShippedGuides());
  EXPECT_EQ(guides->Count(), 8);
  for (std::string_view name : kOfferedDockNames) {
    if (!IsEnabledDockName(name)) continue;
    const std::string dock(name);
    SCOPED_TRACE(dock);
    // Find is not trusted to say that a name is missing: a guide it had to add, not read from the
    // file, would show as a changed count.
    const int32_t before = guides->Count();
    const TGuide* guide = guides->Find(dock);
    EXPECT_EQ(guides->Count(), before) << "not in the file";
    EXPECT_TRUE(guide->Show);
    EXPECT_FALSE(guide->Title.empty());
    EXPECT_GT(guide->Text.size(), 80u);
    EXPECT_NE(guide->Text.find("<b>First steps</b>\r\n"), std::string::npos);
    // Repeated links count towards the three, as GuideLinks does not merge them.
    EXPECT_GE(GuideLinks(guide->Text).size(), 3u);
    EXPECT_EQ(guide->Text.find("not part of this version"), std::string::npos);
    for (const std::string& link : GuideLinks(guide->Text)) {
      EXPECT_TRUE(DockAnswersGuideLink(dock, link)) << link;
    }
  }
  EXPECT_NE(guides->Find("Storages")->Text.find("\"Storages\" in <a locations>"),
            std::string::npos);
}

TEST_F(GuidePagesTest, EachDocksGuidePageShowsItsGuide) {
  hooks_.LoadGuides(*app_, ShippedGuides());
  ASSERT_TRUE(hooks_.CreateMainWindow(*app_, true));
  TfrmTallador& window = *hooks_.MainWindow();
  window.ShowMain();
  // A second copy, read straight from the file, gives the expected texts, so the page is not
  // compared with the guides held by the application.
  TRef<TGuides> shipped(new TGuides());
  shipped->LoadFromGuidesFile(ShippedGuides());
  for (int32_t index = 0; index < window.DockCount(); ++index) {
    window.SelectDock(index);
    TdckTallador* dock = window.ActiveTalladorDock();
    const std::string name = dock->DockName();
    SCOPED_TRACE(name);
    dock->Navigator().ShowGuide();
    // Qt calls a widget visible when its parents are shown too, so this relies on the ShowMain
    // above as well as on ShowGuide.
    ASSERT_TRUE(dock->fmeGuide->isVisible());
    const TGuide& guide = *shipped->Find(name);
    EXPECT_EQ(ToStdString(dock->fmeGuide->lblGuideTitle->text()), guide.Title);
    // The label holds the text as GuidePaneHtml turns it out, so the raw guide text is not what to
    // compare with.
    EXPECT_EQ(ToStdString(dock->fmeGuide->lblGuideText->Caption()), GuidePaneHtml(guide));
    EXPECT_FALSE(view_testing::SaveScreenshot(window, "main", "guide-" + name, QSize()).empty());
  }
}

}  // namespace
