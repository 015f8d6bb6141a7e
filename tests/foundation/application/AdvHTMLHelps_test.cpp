/*
 * Binds the help viewer and has a TAdvHTMLHelp object show pages from temporary folders, then
 * checks what was opened, told or reported. The viewer is the xdg-open program found through PATH,
 * so each test arranges PATH, or a recording opener, before it calls HTMLHelpLoad. From there a
 * Show call picks a page file under the object's name, starts the opener without waiting and
 * leaves 1 or 0 in LastResult. Because openers run on their own, the tests wait for the log to
 * fill before they read it. The binding outlives a single help object, which is why the fixture
 * clears it around each test.
 */
#include "foundation/application/AdvHTMLHelps.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/foundation/support/FileTesting.h"
#include "tests/foundation/support/ShellTesting.h"
#include "tests/foundation/support/UiTesting.h"

namespace {

// Named one by one: a using-directive here would meet the volume tests' own
// helpers of the same names in a batched build.
using support_testing::TEnvironmentScope;
using support_testing::TOpenerRuns;
using support_testing::TRecordingOpener;
using support_testing::TRecordingUiServices;

// Every test starts and ends with nothing bound.
class AdvHTMLHelps : public ::testing::Test {
 protected:
  AdvHTMLHelps() { HTMLHelpUnload(); }
  ~AdvHTMLHelps() override { HTMLHelpUnload(); }

  // As a member it exists before the constructor body runs and until the destructor body has
  // ended, so it covers both unload calls.
  TRecordingUiServices ui_;
};

// The extension is recognised in either case and kept as written, and a slash ending the folder
// name is not doubled.
TEST_F(AdvHTMLHelps, TopicURLAppendsTheExtensionOnce) {
  auto help = MakeRef<TAdvHTMLHelp>();
  help->SetName("/usr/share/tallador/help");
  EXPECT_EQ(help->TopicURL("intro"), "/usr/share/tallador/help/intro.htm");
  EXPECT_EQ(help->TopicURL("intro.HTM"), "/usr/share/tallador/help/intro.HTM");
  // Only a final .htm counts as the extension, so .html gets .htm added behind it.
  EXPECT_EQ(help->TopicURL("a.html"), "/usr/share/tallador/help/a.html.htm");
  help->SetName("/help/");
  EXPECT_EQ(help->TopicURL("x"), "/help/x.htm");
}

TEST_F(AdvHTMLHelps, WithoutAViewerBindsNothingAndSaysSoWhenCalled) {
  support_testing::TTempFolder empty;
  // PATH holds just this empty folder, so an opener installed on the machine cannot be found and
  // bound.
  TEnvironmentScope path{{"PATH", empty.Path()}};
  EXPECT_EQ(HTMLHelpControlPath(), "");
  HTMLHelpLoad();
  EXPECT_FALSE(HTMLHelpBound());
  EXPECT_TRUE(ui_.boxes.empty());

  auto help = MakeRef<TAdvHTMLHelp>();
  help->SetName(empty.Path());
  // Loading stayed silent when no opener was found; the box comes from the first call that needs
  // the viewer.
  help->ShowContents();
  EXPECT_EQ(help->LastResult(), 0u);
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].message, "HtmlHelp API is not accessible");
  EXPECT_EQ(ui_.boxes[0].kind, TMsgDlgType::Error);
  EXPECT_EQ(ui_.boxes[0].buttons, TMsgDlgButtons{TMsgDlgBtn::OK});
}

// An opener that is found but may not be run is told at load time, unlike one that is not found at
// all.
TEST_F(AdvHTMLHelps, AnOpenerThatCannotRunIsReported) {
  support_testing::TTempFolder folder;
  const std::string opener = folder.Write("bin/xdg-open", "#!/bin/sh\n");  // not executable
  TEnvironmentScope path{{"PATH", folder.Path() + "bin"}};
  EXPECT_EQ(HTMLHelpControlPath(), opener);
  HTMLHelpLoad();
  EXPECT_FALSE(HTMLHelpBound());
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].message, "HtmlHelp control (HHCtrl.ocx) could not be loaded");
  EXPECT_EQ(ui_.boxes[0].kind, TMsgDlgType::Error);
}

TEST_F(AdvHTMLHelps, OpensThePageEachCommandAsksFor) {
  TRecordingOpener opener;
  const std::string folder = opener.Folder().MakeFolder("help pages");
  // The folder name has a space in it, so a path split on its way to the opener would show up as
  // two arguments.
  const std::string start = opener.Folder().Write("help pages/index.htm");
  const std::string intro = opener.Folder().Write("help pages/intro.htm");
  const std::string context = opener.Folder().Write("help pages/42.htm");
  HTMLHelpLoad();
  ASSERT_TRUE(HTMLHelpBound());
  EXPECT_EQ(HTMLHelpControlPath(), opener.BinFolder() + "/xdg-open");

  auto help = MakeRef<TAdvHTMLHelp>();
  help->SetName(folder);
  help->ShowTopic("intro.htm");
  EXPECT_EQ(help->LastResult(), 1u);
  help->ShowTopic("");
  help->ShowContents();
  help->ShowIndex();
  help->ShowSearch();
  help->ShowContext(42);
  help->ShowContext(7);  // no page of its own: the start page
  const TOpenerRuns runs = opener.WaitForRuns(7);
  ASSERT_EQ(runs.size(), 7u);
  // Each was started at once; their order in the log is theirs.
  std::vector<std::string> pages;
  // Each run is the list of arguments one opener received; a page must arrive as exactly one.
  for (const auto& run : runs) {
    ASSERT_EQ(run.size(), 1u);
    pages.push_back(run[0]);
  }
  std::sort(pages.begin(), pages.end());
  // Both lists are sorted, so they compare by how often each page was opened: intro and 42.htm
  // once, the start page five times.
  std::vector<std::string> expected = {intro, start, start, start, start, context, start};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(pages, expected);

  // With no OnMissingPage handler set, a missing page shows only as 0 in LastResult; no box
  // appears.
  help->ShowTopic("missing.htm");
  EXPECT_EQ(help->LastResult(), 0u);
  help->CloseAll();
  EXPECT_EQ(help->LastResult(), 0u);
  EXPECT_TRUE(ui_.boxes.empty());
}

// A page that is not installed is told to OnMissingPage and nothing
// starts; a page that is, but that the desktop cannot show, reaches the sink
// of unwatched openers.
TEST_F(AdvHTMLHelps, AMissingPageOrAFailedOpenerIsTold) {
  TRecordingOpener opener;
  support_testing::TRecordingOpenerSink sink;
  const std::string folder = opener.Folder().MakeFolder("help");
  HTMLHelpLoad();
  auto help = MakeRef<TAdvHTMLHelp>();
  help->SetName(folder);
  std::vector<std::string> missing;
  help->SetOnMissingPage([&missing](const std::string& page) { missing.push_back(page); });
  // No page exists yet. Context 42 finds no 42.htm and falls back to the start page, so index.htm
  // is what gets told the second time, not 42.htm.
  help->ShowContents();
  help->ShowTopic("Dates.htm");
  help->ShowContext(42);
  EXPECT_EQ(help->LastResult(), 0u);
  EXPECT_EQ(missing, (std::vector<std::string>{folder + "/index.htm", folder + "/Dates.htm",
                                               folder + "/index.htm"}));
  EXPECT_TRUE(ui_.boxes.empty());

  const std::string start = opener.Folder().Write("help/index.htm");
  TEnvironmentScope exit_code{{"OPENER_EXIT", std::string("3")}};
  // LastResult is 1 because the opener was started; its exit code 3 arrives later, through the
  // sink.
  help->ShowIndex();
  EXPECT_EQ(help->LastResult(), 1u);
  EXPECT_EQ(missing.size(), 3u);
  EXPECT_EQ(sink.WaitForFailures(1),
            (std::vector<support_testing::TRecordingOpenerSink::TFailure>{{start, 3}}));
  // The failure is told only after the opener has ended, so the log can be read here without
  // another wait.
  EXPECT_EQ(opener.Runs(), (TOpenerRuns{{start}}));
}

TEST_F(AdvHTMLHelps, AnswersTheOlderHelpCommands) {
  TRecordingOpener opener;
  const std::string folder = opener.Folder().MakeFolder("help");
  const std::string start = opener.Folder().Write("help/index.htm");
  const std::string context = opener.Folder().Write("help/42.htm");
  HTMLHelpLoad();
  auto help = MakeRef<TAdvHTMLHelp>();
  help->SetName(folder);
  struct Case {
    uint32_t command;
    intptr_t data;
    const char* page;  // none: nothing is opened
  };
  // Command 1 opens the page numbered by its data, or the start page for 0. Command 3 opens the
  // start page whatever the data, while 2 and 8 open nothing.
  const Case cases[] = {
      {1, 0, "index.htm"}, {1, 42, "42.htm"}, {3, 42, "index.htm"},
      {2, 42, nullptr},    {8, 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.command) + "/" + std::to_string(c.data));
    // Waiting for one more run than before finishes each case before the next starts, so the last
    // run in the log belongs to this case.
    const std::size_t before = opener.Runs().size();
    bool call_help = true;
    EXPECT_FALSE(help->HandleHelp(c.command, c.data, call_help));
    if (c.page) {
      const TOpenerRuns runs = opener.WaitForRuns(before + 1);
      ASSERT_EQ(runs.size(), before + 1);
      EXPECT_EQ(runs.back(), std::vector<std::string>{folder + "/" + c.page});
    }
  }
  // Three of the five cases name a page, so the other two must have added no run.
  EXPECT_EQ(opener.WaitForRuns(3).size(), 3u);
}

}  // namespace
