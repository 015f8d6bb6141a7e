/*
 * Exercises opening targets, running programs, looking up special folders, browsing and file drops
 * against temporary folders, a recording xdg-open and recording UI services. A target is first
 * checked and turned into one opener argument, then handed over as an argument vector, so no shell
 * reads it. Most starts return at once and the opener's log is awaited, while ShellExecuteAndWait
 * answers the exit code itself. The tests steer the opener through environment variables such as
 * OPENER_EXIT, which must be set before it is started. A failed opener is told to the caller's
 * callback if there is one, otherwise to the installed sink.
 */
#include "foundation/application/AdvShells.h"

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/foundation/support/FileTesting.h"
#include "tests/foundation/support/ShellTesting.h"
#include "tests/foundation/support/UiTesting.h"

// Named, not anonymous: in a batched build the sources after this one share
// an anonymous namespace, and its using-directive would reach them.
namespace adv_shells_tests {

using support_testing::TEnvironmentScope;
using support_testing::TOpenerRuns;
using support_testing::TRecordingOpener;
using support_testing::TRecordingUiServices;

// Runs in a folder for the length of a scope.
class TWorkingFolderScope {
 public:
  // The old folder is read in the initializer, before the body changes it. The working folder
  // belongs to the whole process, so scopes must nest.
  explicit TWorkingFolderScope(const std::string& folder)
      : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~TWorkingFolderScope() { std::filesystem::current_path(saved_); }

 private:
  std::filesystem::path saved_;
};

// Web and mail links pass in any letter case. Paths and file URLs pass only if they name something
// that exists on this machine, and everything else is refused.
TEST(AdvShells, DecidesWhatTheOpenerMayBeGiven) {
  support_testing::TTempFolder folder;
  // Quotes, a command substitution and a semicolon are legal in a file name, and the name must
  // come through unchanged.
  const std::string report = folder.Write("my \"weekly\" 'report' $(id);.htm");
  const std::string spaced = folder.Write("a b.htm");
  // Exists so that the relative target -rf is a real file. It is answered as ./-rf, which the
  // opener cannot mistake for an option.
  folder.Write("-rf");
  struct Case {
    std::string target;
    bool accepted;
    std::string argument;
  };
  // The URL with a%20b.htm passes because its decoded name, a b.htm, exists, yet the argument
  // keeps the encoded form. The one with the host named server is refused although its path exists
  // here, and so is file: without the two slashes. A line break spoils even an http link.
  const std::vector<Case> cases = {
      {"http://example.org/a?b=1&c=$(id)", true, "http://example.org/a?b=1&c=$(id)"},
      {"HTTPS://a", true, "HTTPS://a"},
      {"MailTo:ann@example.org?Subject=Hi", true, "MailTo:ann@example.org?Subject=Hi"},
      {report, true, report},
      {folder.Path(), true, folder.Path()},
      {"file://" + report, true, "file://" + report},
      {"file://localhost" + folder.Path() + "a%20b.htm", true,
       "file://localhost" + folder.Path() + "a%20b.htm"},
      {"-rf", true, "./-rf"},
      {"javascript:alert(1)", false, ""},
      {"JavaScript:alert(document.cookie)", false, ""},
      {"data:text/html,<script>x</script>", false, ""},
      {"ftp://example.org/x", false, ""},
      {"smb://server/share", false, ""},
      {"file://server" + spaced, false, ""},
      {"file://" + folder.Path() + "missing.htm", false, ""},
      {"file:" + spaced, false, ""},
      {folder.Path() + "missing; rm -rf ~", false, ""},
      {"`touch pwned`", false, ""},
      {"http://example.org/\nX-Header: 1", false, ""},
      {spaced + "\t", false, ""},
      {"", false, ""},
  };
  // The relative target -rf is looked up from here. Declared after the temporary folder, this
  // scope ends first, so the process has left the folder by the time the folder object is
  // destroyed.
  TWorkingFolderScope working(folder.Path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    // A refused target must clear the argument, not leave what the caller had in it.
    std::string argument = "stale";
    EXPECT_EQ(ShellOpenArgument(c.target, argument), c.accepted);
    EXPECT_EQ(argument, c.argument);
  }
}

TEST(AdvShells, OpensThroughTheOpenerWithAnArgumentVector) {
  TRecordingOpener opener;
  const std::string report = opener.Folder().Write("docs/Q1 \"final\" 'v2' & more.htm");
  // If a shell ever read this text, its second command would create the file x, whose absence is
  // checked at the end.
  const std::string trap = opener.Folder().Path() + "none; touch " + opener.Folder().Path() + "x";
  // Refused targets fail at once and never reach the opener.
  EXPECT_FALSE(ShellOpen("javascript:alert(1)"));
  EXPECT_FALSE(ShellOpen(trap));
  EXPECT_FALSE(ShellOpen("file://" + trap));

  EXPECT_TRUE(ShellOpen(report));
  // The whole log is compared, so a run caused by one of the refused targets above would show here
  // as well.
  EXPECT_EQ(opener.WaitForRuns(1), (TOpenerRuns{{report}}));
  EXPECT_FALSE(std::filesystem::exists(opener.Folder() / "x"));
}

// The opener's failure reaches the caller, whenever the opener ends; a
// success is not reported.
TEST(AdvShells, OpenerFailuresAreToldToTheCaller) {
  TRecordingOpener opener;
  const std::string report = opener.Folder().Write("report.htm");
  // One exit code for the opener and the code the callback should be told.
  struct TExitCase {
    const char* exit;
    int32_t told;  // -1: nothing told
  };
  // The log keeps growing over the cases, so the number of runs to wait for is counted across
  // them.
  std::size_t runs = 0;
  for (const TExitCase c : {TExitCase{"3", 3}, TExitCase{"4", 4}, TExitCase{"0", -1}}) {
    SCOPED_TRACE(c.exit);
    // Set before ShellOpen, because the opener takes its environment from this process when it
    // starts.
    TEnvironmentScope exit_code{{"OPENER_EXIT", std::string(c.exit)}};
    // Shared with the opener's thread, which may outlive a failed check.
    auto told = std::make_shared<std::promise<int32_t>>();
    std::future<int32_t> answer = told->get_future();
    ASSERT_TRUE(ShellOpen(report, [told](int32_t code) { told->set_value(code); }));
    ASSERT_EQ(opener.WaitForRuns(++runs).size(), runs);
    // A success can be seen only as silence, so that case waits one full second. The 60 seconds
    // are an upper limit, since the wait ends as soon as a code is told.
    const auto wait = c.told < 0 ? std::chrono::seconds(1) : std::chrono::seconds(60);
    // The local pointer still holds the promise here. Were the last holder gone without a value,
    // the future would become ready with a broken promise and pass for an answer.
    const bool answered = answer.wait_for(wait) == std::future_status::ready;
    ASSERT_EQ(answered, c.told >= 0);
    if (answered) {
      EXPECT_EQ(answer.get(), c.told);
    }
  }
  // A refused target starts nothing and tells nothing.
  bool called = false;
  // Capturing a local by reference is fine only because a refused target never keeps or calls the
  // callback.
  EXPECT_FALSE(ShellOpen("javascript:alert(1)", [&called](int32_t) { called = true; }));
  EXPECT_FALSE(called);
}

// An opener that its caller does not watch tells the installed sink, with
// the target it was given; one watched by its caller does not.
TEST(AdvShells, UnwatchedOpenerFailuresGoToTheSink) {
  TRecordingOpener opener;
  const std::string report = opener.Folder().Write("report.htm");
  const std::string other = opener.Folder().Write("other.htm");
  TEnvironmentScope exit_code{{"OPENER_EXIT", std::string("3")}};
  {
    // Installed for this block alone; leaving the block takes the sink away again, which the
    // checks after it need.
    support_testing::TRecordingOpenerSink sink;
    auto told = std::make_shared<std::promise<int32_t>>();
    // Both openers exit with 3, so only the presence of a callback decides where each failure
    // goes.
    ASSERT_TRUE(ShellOpen(other, [told](int32_t code) { told->set_value(code); }));
    ASSERT_TRUE(ShellOpen(report));
    EXPECT_EQ(sink.WaitForFailures(1),
              (std::vector<support_testing::TRecordingOpenerSink::TFailure>{{report, 3}}));
    // Blocks until the watched opener has failed too. Only then is the sink counted again, so a
    // failure wrongly sent there has had its chance to appear.
    EXPECT_EQ(told->get_future().get(), 3);
    EXPECT_EQ(sink.Failures().size(), 1u);
  }
  // Without a sink such a failure is told to nobody.
  EXPECT_FALSE(ShellOpenFailedToSink(report));
  ASSERT_TRUE(ShellOpen(report));
  // Three runs in all: other once and report twice, the last one started with no sink installed.
  EXPECT_EQ(opener.WaitForRuns(3).size(), 3u);
}

TEST(AdvShells, OpenURLPutsHttpInFrontOfBareAddresses) {
  TRecordingOpener opener;
  // A scheme has to be there in full: httpbin.org begins with the letters http but is still a bare
  // address. A present scheme keeps its letter case.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"HTTPS://a", "HTTPS://a"},
      {"http://example.org/x", "http://example.org/x"},
      {"a.b/c", "http://a.b/c"},
      {"httpbin.org/get", "http://httpbin.org/get"},
  };
  for (const auto& [address, opened] : cases) {
    SCOPED_TRACE(address);
    // Each case waits for its own run before the next begins, which makes the last logged run the
    // one to compare.
    const std::size_t before = opener.Runs().size();
    ASSERT_TRUE(OpenURL(address));
    const TOpenerRuns runs = opener.WaitForRuns(before + 1);
    ASSERT_EQ(runs.size(), before + 1);
    EXPECT_EQ(runs.back(), std::vector<std::string>{opened});
  }
}

// The question mark goes before the first field present and the ampersand between two, so an empty
// subject or body leaves no trace in the link.
TEST(AdvShells, SendMailBuildsTheMailtoLink) {
  TRecordingOpener opener;
  struct Case {
    const char* subject;
    const char* body;
    std::string link;
  };
  // Spaces become %20 and the ampersand in the text becomes %26; left bare, it would end the body
  // and begin another field.
  const Case cases[] = {
      {"Weekly report", "See the chart & the table.",
       "mailto:ann@example.org?Subject=Weekly%20report&Body=See%20the%20chart%20%26%20the%"
       "20table."},
      {"", "Hello world", "mailto:ann@example.org?Body=Hello%20world"},
      {"Hi", "", "mailto:ann@example.org?Subject=Hi"},
      {"", "", "mailto:ann@example.org"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    const std::size_t before = opener.Runs().size();
    ASSERT_TRUE(SendMail("ann@example.org", c.subject, c.body));
    const TOpenerRuns runs = opener.WaitForRuns(before + 1);
    ASSERT_EQ(runs.size(), before + 1);
    EXPECT_EQ(runs.back(), std::vector<std::string>{c.link});
  }
}

// Blanks separate arguments and quotes group them, even in the middle of a word, so a"b c"d is the
// single argument ab cd. An empty pair of quotes is an empty argument, while empty text gives
// none.
TEST(AdvShells, SplitsParametersAsCallersWriteThem) {
  using Arguments = std::vector<std::string>;
  // Backslashes count as escapes only before a quote, where each pair gives one: three and a quote
  // leave a backslash and a literal quote, two and a quote leave a backslash and open a quoted
  // part. Elsewhere they stay as they are, as in \\server. A doubled quote inside quotes gives one
  // quote, and shell signs are plain text.
  const std::vector<std::pair<std::string, Arguments>> cases = {
      {"", {}},
      {"  /q  /file  x ", {"/q", "/file", "x"}},
      {"/file \"C:/My Files/p.txt\" -q", {"/file", "C:/My Files/p.txt", "-q"}},
      {"a\"b c\"d", {"ab cd"}},
      {"\"\"", {""}},
      {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
      {"a\\\\\\\"b", {"a\\\"b"}},
      {"a\\\\\"b c\"", {"a\\b c"}},
      {"a\\b \\\\server", {"a\\b", "\\\\server"}},
      {"$(id) ; `x` | y", {"$(id)", ";", "`x`", "|", "y"}},
  };
  for (const auto& [text, arguments] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ShellSplitParameters(text), arguments);
  }
}

TEST(AdvShells, RunsProgramsAndWaitsForTheirExitCode) {
  TRecordingOpener opener;
  // The script logs each argument followed by a bar and exits with the number of arguments plus 3,
  // so the exit code shows how many arrived.
  const std::string program = opener.Folder().Write(
      "bin/tool",
      "#!/bin/sh\nfor a in \"$@\"; do printf '%s|' \"$a\"; done > \"$TOOL_LOG\"\n"
      "exit $(( $# + 3 ))\n");
  // The shell script must be made executable before it can be started as a program.
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  TEnvironmentScope log{{"TOOL_LOG", opener.Folder() / "tool.log"}};

  // The bare name is found through PATH. The text splits into three arguments, giving 3 + 3 = 6,
  // and $HOME;x reaches the tool unexpanded.
  EXPECT_EQ(ShellExecuteAndWait("tool", "/file \"my file.txt\" $HOME;x"), 6);
  EXPECT_EQ(support_testing::ReadWholeFile(opener.Folder() / "tool.log"),
            "/file|my file.txt|$HOME;x|");
  EXPECT_EQ(ShellExecuteAndWait(program, ""), 3);
  // A program that cannot be found answers -1, which sets it apart from the exit codes of programs
  // that ran.
  EXPECT_EQ(ShellExecuteAndWait("no-such-program-here", "x"), -1);

  // A document goes to the opener, whose exit code is answered.
  const std::string document = opener.Folder().Write("notes.txt");
  TEnvironmentScope exit_code{{"OPENER_EXIT", "4"}};
  EXPECT_EQ(ShellExecuteAndWait(document, "ignored"), 4);
  // The call waited for the opener, so its run is already logged. The parameters were dropped: a
  // document is passed alone.
  EXPECT_EQ(opener.Runs().back(), std::vector<std::string>{document});
  EXPECT_EQ(ShellExecuteAndWait("javascript:alert(1)", ""), -1);
}

TEST(AdvShells, ExecuteParamsStartsWithoutWaiting) {
  TRecordingOpener opener;
  const std::string document = opener.Folder().Write("chart 1.jpg");
  // A document goes to the opener without its parameters, whereas a program, here the opener
  // itself by name, gets them split.
  EXPECT_TRUE(ShellExecuteParams(document, "--ignored"));
  EXPECT_TRUE(ShellExecuteParams("xdg-open", "\"http://a/b c\" second"));
  EXPECT_FALSE(ShellExecuteParams("no-such-program-here", ""));
  const TOpenerRuns runs = opener.WaitForRuns(2);
  ASSERT_EQ(runs.size(), 2u);
  // Neither start waits for the other, so both orders in the log are right.
  EXPECT_TRUE((runs == TOpenerRuns{{document}, {"http://a/b c", "second"}}) ||
              (runs == TOpenerRuns{{"http://a/b c", "second"}, {document}}));
}

TEST(AdvShells, SpecialFoldersFollowTheXdgFolders) {
  support_testing::TTempFolder home;
  // Gives the desktop relative to $HOME, which must be expanded, and the documents folder as an
  // absolute path. Templates is left out so that its default is used.
  home.Write("config/user-dirs.dirs",
             "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_DOCUMENTS_DIR=\"/srv/docs\"\n");
  // The variables without a value are cleared, so settings of the machine running the test cannot
  // override the file or the defaults.
  TEnvironmentScope environment{
      {"HOME", home.Path() + "h"},         {"XDG_CONFIG_HOME", home / "config"},
      {"XDG_DATA_HOME", std::nullopt},     {"XDG_DESKTOP_DIR", std::nullopt},
      {"XDG_DOCUMENTS_DIR", std::nullopt}, {"XDG_TEMPLATES_DIR", std::nullopt}};
  const std::string h = home.Path() + "h";
  // The home folder h is never created, so these are paths worked out, not folders found on disk.
  // Both desktop entries share one path, as do the local and common data folders. A folder with no
  // counterpart here answers an empty string.
  const std::vector<std::pair<TShellFolder, std::string>> cases = {
      {TShellFolder::Desktop, h + "/Schreibtisch"},
      {TShellFolder::DesktopDir, h + "/Schreibtisch"},
      {TShellFolder::Personal, "/srv/docs"},
      {TShellFolder::Templates, h + "/Templates"},
      {TShellFolder::AppData, home / "config"},
      {TShellFolder::LocalAppData, h + "/.local/share"},
      {TShellFolder::AppDataCommon, h + "/.local/share"},
      {TShellFolder::Fonts, h + "/.local/share/fonts"},
      {TShellFolder::StartMenu, h + "/.local/share/applications"},
      {TShellFolder::StartUp, home / "config/autostart"},
      {TShellFolder::ProgramFiles, "/opt"},
      {TShellFolder::CommonProgramFiles, "/usr/share"},
      {TShellFolder::Recycle, ""},
      {TShellFolder::Printers, ""},
      {TShellFolder::Windows, ""},
  };
  for (const auto& [folder, path] : cases) {
    SCOPED_TRACE(ShellFolderIdentifier(folder));
    // Two ways to ask for the same folder, which must agree for each entry.
    EXPECT_EQ(GetSpecialFolder(folder), path);
    EXPECT_EQ(GetFolderPath(folder), path);
  }
  EXPECT_EQ(ShellFolderIdentifier(TShellFolder::Personal), 5);
  EXPECT_EQ(ShellFolderIdentifier(TShellFolder::ProgramFiles), 38);
}

TEST(AdvShells, BrowsesAndTakesDropsThroughTheUserInterface) {
  TRecordingUiServices ui;
  TEnvironmentScope environment{{"XDG_CONFIG_HOME", "/cfg"}};
  std::string result = "stale";
  // No folder is chosen yet, so this acts as a cancelled dialog: the answer is false and the stale
  // result is cleared.
  EXPECT_FALSE(BrowseForFolder("/var/log", "Choose a folder", TShellFolder::AppData, result,
                               {TBrowseOption::FSDirs, TBrowseOption::NewUI}, 0));
  EXPECT_EQ(result, "");
  ui.chosen_folder = "/var/log/squid";
  EXPECT_TRUE(
      BrowseForFolder("", "Logs", TShellFolder::Recycle, result, {TBrowseOption::IncludeFiles}, 0));
  EXPECT_EQ(result, "/var/log/squid");
  ASSERT_EQ(ui.browse_requests.size(), 2u);
  EXPECT_EQ(ui.browse_requests[0].title, "Choose a folder");
  EXPECT_EQ(ui.browse_requests[0].initial_folder, "/var/log");
  // The root comes from the AppData folder, which follows XDG_CONFIG_HOME and is therefore /cfg.
  EXPECT_EQ(ui.browse_requests[0].root_folder, "/cfg");
  EXPECT_TRUE(ui.browse_requests[0].may_create);
  EXPECT_FALSE(ui.browse_requests[0].include_files);
  // Recycle has no path of its own, so the request names no root.
  EXPECT_EQ(ui.browse_requests[1].root_folder, "");
  EXPECT_TRUE(ui.browse_requests[1].include_files);
  EXPECT_FALSE(ui.browse_requests[1].may_create);
  // The desktop as root likewise leaves the root folder empty.
  BrowseForFolder("", "Anywhere", TShellFolder::Desktop, result, {}, 0);
  ASSERT_EQ(ui.browse_requests.size(), 3u);
  EXPECT_EQ(ui.browse_requests[2].root_folder, "");
  EXPECT_EQ((TBrowseOptions{TBrowseOption::FSDirs, TBrowseOption::NewUI}).Flags(), 0x51u);

  ui.dropped = {"/tmp/a.log", "/tmp/b c.log"};
  AcceptDroppedFiles(7);
  RejectDroppedFiles(7);
  EXPECT_EQ(GetDroppedFileCount(TRecordingUiServices::kDrop), 2);
  // Dropped files are counted from 0, so index 1 is the second of the two.
  EXPECT_EQ(GetDroppedFile(TRecordingUiServices::kDrop, 1), "/tmp/b c.log");
  FinishDrop(TRecordingUiServices::kDrop);
  // Accepting and rejecting are both passed on with the window's handle, in call order.
  EXPECT_EQ(ui.drop_windows, (std::vector<std::pair<TWindowHandle, bool>>{{7, true}, {7, false}}));
  EXPECT_EQ(ui.finished, std::vector<TDropHandle>{TRecordingUiServices::kDrop});
}

}  // namespace adv_shells_tests
