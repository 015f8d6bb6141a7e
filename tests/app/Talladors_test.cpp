/*
 * Runs the whole application object against fake hooks and compares what it did with what was
 * expected. The fake application hooks and the fake module hooks append to one list of strings, so
 * the order between them can be checked as well as their presence. Most tests set the answers the
 * hooks give, pass command-line arguments to Start, and then look at the exit code, the recorded
 * calls, the settings file or the log in a temporary home. A second fixture initialises the
 * application without running it, and calls the methods that serve requests from other instances
 * directly.
 */
#include "app/Talladors.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ApplicationHooks.h"
#include "app/Logs.h"
#include "app/ModuleHooks.h"
#include "app/Settings.h"
#include "app/TalladorAmbertins.h"
#include "app/TalladorFolders.h"
#include "app/imports/LoaderActions.h"
#include "app/modules/StoragesModules.h"
#include "foundation/support/UiServices.h"
#include "model/loaders/LoaderClasses.h"
#include "model/selection/StringSets.h"
#include "model/storage/StorageLists.h"
#include "reports/tasks/Modules.h"
#include "platform/Files.h"
#include "platform/Processes.h"
#include "tests/app/ProgramTesting.h"
#include "tests/app/SettingsFixture.h"
#include "tests/foundation/support/UiTesting.h"

namespace {

using TResult = TApplicationHooks::TUpgradeResult;

// Records every hook the application calls, in order; the answers are
// settable.
class TRecordingHooks final : public TApplicationHooks {
 public:
  // RecordModules is given this same list, so module steps and application hooks appear in one
  // sequence.
  std::vector<std::string> calls;
  bool splash = true;
  bool splash_ok = true;
  bool version_changed = false;
  TResult upgrade = TResult::Completed;
  // The answer to every RunUpdateClient call of a run. In the tests below 0 lets the start go on,
  // while 1 and 255 lead to the question whether to install updates.
  int32_t update_code = 0;
  bool can_make_window = true;
  bool fail_in_show = false;
  bool fail_in_publish = false;
  std::string dock;  // the active dock's name

  void SaveVersionFile(TTallador&, const std::string& marker) override {
    // Only the file name is kept, because the folder in front of it changes with each temporary
    // home.
    calls.push_back("SaveVersionFile " + std::filesystem::path(marker).filename().string());
  }
  bool VersionChanged(TTallador&, const std::string&) override {
    calls.push_back("VersionChanged");
    return version_changed;
  }
  TResult RunUpgradeWizard(TTallador&, const std::string&) override {
    calls.push_back("RunUpgradeWizard");
    return upgrade;
  }
  int32_t RunUpdateClient(TTallador&, uint32_t flags, bool wait, uint32_t) override {
    // The flags and the wait are folded into the text: 11 with waiting gives "RunUpdateClient 11
    // wait", 25 without gives "RunUpdateClient 25". The last parameter is left out of the record.
    calls.push_back("RunUpdateClient " + std::to_string(flags) + (wait ? " wait" : ""));
    return update_code;
  }
  void ShowSplash(TTallador&) override { calls.push_back("ShowSplash"); }
  // The const questions such as this one are answered without being recorded, so expected lists
  // hold actions only.
  bool SplashExists() const override { return splash; }
  void SetSplashStatus(const std::string& text) override { calls.push_back("status " + text); }
  void SplashReady(const std::string& text) override { calls.push_back("SplashReady " + text); }
  bool WaitForSplash(TTallador&) override {
    calls.push_back("WaitForSplash");
    return splash_ok;
  }
  bool CreateMainWindow(TTallador&, bool show) override {
    calls.push_back(std::string("CreateMainWindow") + (show ? " shown" : " hidden"));
    // The same flag is returned here and answered by MainWindowExists, so a refused window is
    // consistently absent.
    window_ = can_make_window;
    return window_;
  }
  bool MainWindowExists() const override { return window_; }
  void ShowMain(TTallador& app) override {
    calls.push_back("ShowMain");
    // The call is recorded before the failure is raised, so "ShowMain" is in the list even for a
    // window that fails.
    if (fail_in_show) app.Error("ShowMain", "The window failed");
    shown_ = true;
  }
  bool IsWindowShown() const override { return shown_; }
  void ShowWindow() override { calls.push_back("ShowWindow"); }
  std::string ActiveDockName() const override { return dock; }
  void SwitchToDock(const std::string& name) override { calls.push_back("SwitchToDock " + name); }
  void UpdateActiveDock() override { calls.push_back("UpdateActiveDock"); }
  void GoToPath(const std::string& path) override { calls.push_back("GoToPath " + path); }
  void RunScheduledTask(TTallador&, const std::string& id) override {
    calls.push_back("RunScheduledTask " + id);
  }
  void SaveControls(TTallador&) override { calls.push_back("SaveControls"); }
  void FreeMainWindow() override {
    // Recorded only while a window exists, so a run that made none, or a second call, leaves no
    // entry.
    if (window_) calls.push_back("FreeMainWindow");
    window_ = false;
  }
  void OpenSharedFiles(TTallador&) override { calls.push_back("OpenSharedFiles"); }
  void CloseSharedFiles(TTallador&) override { calls.push_back("CloseSharedFiles"); }
  void SetSharedFilesUpdating(bool updating) override {
    calls.push_back(std::string("SharedFilesUpdating ") + (updating ? "on" : "off"));
  }
  void ProfilesChanged(TTallador&) override { calls.push_back("ProfilesChanged"); }
  void AliasesChanged(TTallador&) override { calls.push_back("AliasesChanged"); }
  void PublishProfiles(TTallador& app) override {
    calls.push_back("PublishProfiles");
    // Recorded first, as in ShowMain, so a test can see both that publishing was tried and what
    // the run did after it failed.
    if (fail_in_publish) app.Error("PublishProfiles", "The shared folder is read-only");
  }
  void PublishAliases(TTallador&) override { calls.push_back("PublishAliases"); }

 private:
  bool window_ = false;
  bool shown_ = false;
};

// Every module kind made as a plain module, each step recorded.
void RecordModules(TModuleHooks& hooks, std::vector<std::string>& calls) {
  // The index serves both as the enum value that gives the name and as the position in the hook
  // table, so the two must keep the same order.
  for (std::size_t i = 0; i < kModuleKindCount; ++i) {
    const std::string name = ModuleKindName(static_cast<TModuleKind>(i));
    TModuleHook& hook = hooks.modules[i];
    // `calls` is captured by reference and must outlive the application. `name` is copied, because
    // the loop's string is gone by the time the hook runs.
    hook.create = [&calls, name] {
      calls.push_back("create " + name);
      return TRef<TModule>(new TModule());
    };
    hook.wire = [&calls, name](TTallador&) { calls.push_back("wire " + name); };
    hook.apply_settings = [&calls, name](TTallador&) { calls.push_back("apply " + name); };
    hook.load = [&calls, name](TTallador&) { calls.push_back("load " + name); };
    hook.save = [&calls, name](TTallador&) { calls.push_back("save " + name); };
  }
}

// Builds the expected entries of a step that visits every module in enum order. The prefix carries
// its own trailing space: "load " gives "load Storages".
std::vector<std::string> Each(const char* prefix) {
  std::vector<std::string> list;
  for (std::size_t i = 0; i < kModuleKindCount; ++i) {
    list.push_back(std::string(prefix) + ModuleKindName(static_cast<TModuleKind>(i)));
  }
  return list;
}

void Append(std::vector<std::string>& list, const std::vector<std::string>& more) {
  list.insert(list.end(), more.begin(), more.end());
}

// Answers Yes to every question (the user accepting the updates).
class TYesUiServices final : public TUiServices {
 public:
  TModalResult MessageBox(const std::string&, TMsgDlgType, TMsgDlgButtons, int32_t) override {
    return TModalResult::Yes;
  }
  std::string BrowseForFolder(TWindowHandle, const TFolderRequest&) override { return {}; }
  bool OpenDocument(const std::string&) override { return false; }
  void SetAcceptDroppedFiles(TWindowHandle, bool) override {}
  int32_t DroppedFileCount(TDropHandle) override { return 0; }
  std::string DroppedFile(TDropHandle, int32_t) override { return {}; }
  void FinishDrop(TDropHandle) override {}
  void Idle() override {}
  bool ScreenSize(int32_t&, int32_t&) override { return false; }
};

class TalladorTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterSettingsTestClasses(); }

  // Runs the program with `arguments` in a fresh home; answers its exit code.
  int32_t Start(const std::vector<std::string>& arguments,
                const std::function<void(TTallador&)>& prepare = {}) {
    // The application gets a plain pointer to hooks_, whose calls and answers carry over between
    // two starts in one test. A test that starts more than once and compares calls must clear the
    // list itself.
    TRef<TTalladorAmbertin> app(new TTalladorAmbertin(&hooks_));
    app->Parameters()->SetArguments(arguments);
    // The recording hooks are bound before `prepare` runs, so a test can replace single hooks and
    // keep the others recording.
    RecordModules(app->ModuleHooks(), hooks_.calls);
    if (prepare) prepare(*app);
    app->Execute();
    // The application is released when this function returns. Values a test needs from its
    // settings must therefore be copied out earlier, from a hook.
    return app->ExitCode();
  }

  TTestHome home_;
  TRecordingHooks hooks_;
};

TEST_F(TalladorTest, AnInteractiveStartRunsEveryStepInItsOrder) {
  hooks_.update_code = 0;
  EXPECT_EQ(Start({}), 0);

  // The list is built in phases. Creating, wiring and applying settings visit every module kind;
  // loading and saving name only six, in two different orders. Because every kind has load and
  // save hooks that record, an extra call for another kind would also fail the test.
  std::vector<std::string> expected = {"OpenSharedFiles"};
  Append(expected, Each("create "));
  Append(expected, {"ShowSplash", "VersionChanged"});
  Append(expected, Each("wire "));
  Append(expected,
         {"status Loading Settings...", "status Loading Guides...", "status Applying Settings..."});
  Append(expected, Each("apply "));
  // Loading runs with the shared-files guard raised. The two checks for changed shared files come
  // only after it is lowered again, and publishing follows the last save.
  Append(expected, {"SharedFilesUpdating on",
                    "status Loading Storages...",
                    "load Storages",
                    "status Loading Profiles...",
                    "load Profiles",
                    "status Loading Aliases...",
                    "load Aliases",
                    "status Loading Templates...",
                    "load Templates",
                    "status Loading Tasks...",
                    "load Tasks",
                    "load Result",
                    "SharedFilesUpdating off",
                    "status Checking shared files...",
                    "ProfilesChanged",
                    "AliasesChanged",
                    "status Checking for Product Updates...",
                    "RunUpdateClient 11 wait",
                    "status Starting Application...",
                    "CreateMainWindow shown",
                    "SplashReady Vorlex Tallador Ambertin 4.3 ready",
                    "WaitForSplash",
                    "ShowMain",
                    "save Storages",
                    "save Templates",
                    "save Tasks",
                    "save Result",
                    "save Profiles",
                    "save Aliases",
                    "PublishProfiles",
                    "PublishAliases",
                    "SaveControls",
                    "FreeMainWindow",
                    "CloseSharedFiles"});
  // The whole list is compared, so a missing, added or moved step fails. The log is printed then
  // to show how far the run came.
  EXPECT_EQ(hooks_.calls, expected) << home_.LogText();
  EXPECT_TRUE(std::filesystem::exists(home_.SettingsFile()));
}

// Without an update client installed, the check at start (on by default)
// and the "update" switch each leave one warning in the text log, naming
// where the client was looked for, and the start goes on.
TEST_F(TalladorTest, AnUpdateRunWithoutAClientSaysSoInTheLog) {
  struct TMissingClientCase {
    std::vector<std::string> arguments;
    const char* line;
  };
  const TMissingClientCase cases[] = {
      {{}, "WARNING: Product updates were not checked for at start: the update client \""},
      {{"/update"}, "WARNING: No update was started: the update client \""},
  };
  for (const TMissingClientCase& c : cases) {
    SCOPED_TRACE(c.line);
    // A home for each case gives each run its own log, so the count of 1 below cannot include a
    // line from the case before.
    TTestHome home;
    hooks_.calls.clear();
    hooks_.update_code = TApplicationHooks::kUpdateClientMissing;
    EXPECT_EQ(Start(c.arguments), 0);
    const std::string log = home.LogText();
    EXPECT_EQ(TTestHome::Count(log, c.line), 1) << log;
    // The switch is served before the folder tables are filled: the client
    // is still looked for in the maker's folder.
    EXPECT_EQ(TTestHome::Count(log, "the update client \"" + CommonProgramFilesFolder("Vorlex") +
                                        "pendrel\" is not installed."),
              1)
        << log;
    // The plain start must go on to its window exactly once, while the run with the update switch
    // must end without showing one.
    EXPECT_EQ(std::count(hooks_.calls.begin(), hooks_.calls.end(), "ShowMain"),
              c.arguments.empty() ? 1 : 0);
  }
}

// How a run ends: its exit code, whether the workspace was saved, and the
// calls that show the way it took.
TEST_F(TalladorTest, EachWayOfEndingSavesOnlyWhereTheRunReachedItsWindow) {
  // Each case lists some calls that must occur and some that must not. The order between them is
  // left to the interactive test above.
  struct TCase {
    const char* name;
    std::vector<std::string> arguments;
    // Takes the hooks as a parameter, because the loop makes new ones for each case and the table
    // is built before them.
    std::function<void(TRecordingHooks&, TTallador&)> prepare;
    int32_t exit_code;
    // Judged by whether the settings file exists after the run in a home that began without one.
    bool saved;
    std::vector<std::string> calls;   // recorded
    std::vector<std::string> absent;  // not recorded
  };
  // The flags tell the update runs apart: 11 with waiting is the check at start, 25 comes from the
  // switch, and 4 follows once the user accepts. Switches are matched without regard to case and
  // with either a dash or a slash, as "-Task", "/task" and "/UPDATE" show.
  const TCase cases[] = {
      {"unknown task",
       {"-Task", "0123456789ABCDEF"},
       {},
       1,
       true,
       {"save Tasks"},
       {"ShowSplash", "CreateMainWindow hidden", "RunUpdateClient 11 wait"}},
      {"known task",
       {"/task", "0123456789ABCDEF"},
       [](TRecordingHooks&, TTallador& app) {
         // Without this hook the task is not found, as in the case above, which ends with exit
         // code 1. Here the id is found, so the task runs behind a hidden window and the code is
         // 0.
         app.ModuleHooks().workspace.find_task = [](TTallador&, const std::string&,
                                                    std::string& name) {
           name = "Nightly";
           return true;
         };
       },
       0,
       true,
       {"CreateMainWindow hidden", "RunScheduledTask 0123456789ABCDEF"},
       {"ShowSplash"}},
      {"splash closed without OK",
       {},
       [](TRecordingHooks& h, TTallador&) { h.splash_ok = false; },
       0,
       true,
       {"WaitForSplash", "save Storages"},
       {"ShowMain"}},
      {"update switch",
       {"/UPDATE"},
       {},
       0,
       false,
       {"RunUpdateClient 25"},
       {"ShowSplash", "wire Storages"}},
      {"updates declined",
       {},
       [](TRecordingHooks& h, TTallador&) { h.update_code = 1; },
       0,
       true,
       {"RunUpdateClient 11 wait", "ShowMain"},
       {"RunUpdateClient 4"}},
      {"updates accepted",
       {},
       [](TRecordingHooks& h, TTallador&) { h.update_code = 255; },
       0,
       false,
       {"RunUpdateClient 11 wait", "RunUpdateClient 4"},
       {"CreateMainWindow shown"}},
      {"upgrade wizard left unfinished",
       {},
       [](TRecordingHooks& h, TTallador&) {
         // Both answers are needed: the wizard is reached only when the version is reported as
         // changed. Left unfinished, it stops the run before the modules are wired, so nothing is
         // saved.
         h.version_changed = true;
         h.upgrade = TResult::Unfinished;
       },
       1,
       false,
       {"RunUpgradeWizard"},
       {"wire Storages", "CreateMainWindow shown"}},
      {"upgrade unfinished in a task run",
       {"-Task", "0123456789ABCDEF"},
       [](TRecordingHooks& h, TTallador&) {
         // A task run is stopped at the same point as an interactive one, before even the hidden
         // window is made.
         h.version_changed = true;
         h.upgrade = TResult::Unfinished;
       },
       1,
       false,
       {"RunUpgradeWizard"},
       {"wire Storages", "CreateMainWindow hidden", "save Tasks"}},
      {"upgrade wizard completed",
       {},
       [](TRecordingHooks& h, TTallador&) {
         h.version_changed = true;
         // This answer leads to the version marker being written, after which the start goes on to
         // its window as usual.
         h.upgrade = TResult::CompletedWriteMarker;
       },
       0,
       true,
       {"RunUpgradeWizard", "SaveVersionFile TalladorAmbertin43.osv", "ShowMain"},
       {}},
      {"failing window",
       {},
       [](TRecordingHooks& h, TTallador&) { h.fail_in_show = true; },
       0,
       true,
       {"ShowMain", "save Storages", "SaveControls"},
       {}},
      {"shared files that cannot be written",
       {},
       [](TRecordingHooks& h, TTallador&) { h.fail_in_publish = true; },
       0,
       true,
       {"PublishProfiles", "PublishAliases", "SaveControls"},
       {}},
      {"no main window",
       {},
       [](TRecordingHooks& h, TTallador&) { h.can_make_window = false; },
       0,
       true,
       {"save Storages"},
       {"ShowMain"}},
      {"firstrun",
       {"-FirstRun"},
       {},
       0,
       false,
       {"SaveVersionFile TalladorAmbertin43.osv"},
       {"OpenSharedFiles", "create Storages"}},
  };
  for (const TCase& each : cases) {
    SCOPED_TRACE(each.name);
    TTestHome home;
    // New hooks for each case keep window state and answers from leaking into the next. They are
    // declared before the application, so they are destroyed after it and its pointer stays valid.
    TRecordingHooks hooks;
    hooks_.calls.clear();
    TYesUiServices yes;
    TUiServices* previous = nullptr;
    // Only this case needs a user who says Yes. The declined case relies on the answer No that a
    // question gets when nobody sees it.
    if (std::string(each.name) == "updates accepted") previous = SetUiServices(&yes);
    TRef<TTalladorAmbertin> app(new TTalladorAmbertin(&hooks));
    app->Parameters()->SetArguments(each.arguments);
    RecordModules(app->ModuleHooks(), hooks.calls);
    if (each.prepare) each.prepare(hooks, *app);
    app->Execute();
    // Has to happen before `yes` goes out of scope at the end of this pass, or the installed
    // services would point to a destroyed object.
    SetUiServices(previous);
    EXPECT_EQ(app->ExitCode(), each.exit_code);
    // Compared in both directions: a run that must not save fails here if it leaves a settings
    // file.
    EXPECT_EQ(std::filesystem::exists(home.SettingsFile()), each.saved);
    for (const std::string& call : each.calls) {
      EXPECT_NE(std::find(hooks.calls.begin(), hooks.calls.end(), call), hooks.calls.end()) << call;
    }
    for (const std::string& call : each.absent) {
      EXPECT_EQ(std::find(hooks.calls.begin(), hooks.calls.end(), call), hooks.calls.end()) << call;
    }
  }
}

// A run the unfinished upgrade stops says why in the log and on standard
// error; the user sees it in a box, except in a task run, which nobody
// watches.
TEST_F(TalladorTest, AnUnfinishedUpgradeEndsTheRunWithItsMessage) {
  // The unusual line ends are part of the text and must match exactly, because the same string is
  // searched for in the log and on standard error and compared with the box.
  const std::string message =
      "You exited the 'Post Operating System Upgrade Wizard' without completing it.\n\r\n\r"
      "Vorlex Tallador Ambertin 4.3 will not run on your new Operating System until a user "
      "completes this wizard.";
  // Both kinds of run must give the exit code, the log entry and the error output. Only the box
  // differs.
  for (const bool task : {false, true}) {
    SCOPED_TRACE(task ? "task run" : "interactive");
    TTestHome home;
    hooks_.calls.clear();
    hooks_.version_changed = true;
    hooks_.upgrade = TResult::Unfinished;
    support_testing::TRecordingUiServices ui;
    // Googletest allows one capture of standard error at a time, so each pass must end its own
    // with GetCapturedStderr before the next begins.
    testing::internal::CaptureStderr();
    const int32_t code =
        Start(task ? std::vector<std::string>{"-Task", "0123456789ABCDEF"} : std::vector<std::string>{});
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 1);
    EXPECT_NE(errors.find(message), std::string::npos) << errors;
    const std::string log = home.LogText();
    EXPECT_NE(log.find(message), std::string::npos) << log;
    if (task) {
      EXPECT_TRUE(ui.boxes.empty());
    } else {
      // An assertion that stops the test, because the next line reads the first box and must not
      // do so when there is none.
      ASSERT_EQ(ui.boxes.size(), 1u);
      EXPECT_EQ(ui.boxes[0].message, message);
    }
  }
}

TEST_F(TalladorTest, AQuestionNobodySawIsLoggedWithItsAnswer) {
  // Makes the start ask about updates. No user interface is installed here to answer, so the
  // question ends with No and goes to the log together with that answer.
  hooks_.update_code = 1;
  Start({});
  EXPECT_NE(home_.LogText().find("INFO: Question: There are software updates currently "
                                 "available.\r\nWould you like to download and install them now? "
                                 "Answer: No\r\n"),
            std::string::npos);
}

TEST_F(TalladorTest, AMissingLoaderIsRepairedToTheDefaultOrTheFirstInstalled) {
  // A stored loader that is installed is kept, even when it is not first. A missing one becomes
  // "Vorlex" if that is installed, wherever it stands in the list, and otherwise the first one.
  // With nothing installed the name is emptied.
  struct TCase {
    std::string stored;
    std::vector<std::string> installed;
    std::string expected;
  } const cases[] = {
      {"W3C", {"Squid", "W3C"}, "W3C"},
      {"Gone", {"Squid", "Vorlex"}, "Vorlex"},
      {"Gone", {"Squid", "W3C"}, "Squid"},
      {"Gone", {}, ""},
  };
  for (const TCase& each : cases) {
    SCOPED_TRACE(each.stored + " -> " + each.expected);
    std::string loader;
    Start({}, [&](TTallador& app) {
      TWorkspaceHooks& workspace = app.ModuleHooks().workspace;
      // Replaces the recording hook to plant the stored name. Settings are loaded before this
      // step, so the planted name also wins over what an earlier case saved in the same home, and
      // the repair has to come after it.
      app.ModuleHooks()[TModuleKind::Storages].apply_settings = [&](TTallador& a) {
        a.Settings().Loader = each.stored;
      };
      workspace.loader_class_names = [&](TTallador&) { return each.installed; };
      // Saving is the last point at which the test can see the repaired name, since the
      // application is gone when Start returns.
      app.ModuleHooks()[TModuleKind::Storages].save = [&](TTallador& a) {
        loader = a.Settings().Loader;
      };
    });
    EXPECT_EQ(loader, each.expected);
  }
}

// The loader library as the program binds it names "Vorlex" among its
// loaders, so start-up keeps that default rather than repairing it.
TEST_F(TalladorTest, StartUpKeepsTheDefaultLoaderTheLibraryProvides) {
  support_testing::TTempFolder temp;
  const std::string folder = temp.File("loaders");
  std::filesystem::create_directory(folder);
  // Replacing the permissions gives the folder exactly mode 0700, whatever the process's umask
  // left on it.
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace);
  std::filesystem::copy_file(TALLADOR_LOADER_LIBRARY, folder + "/libloader.so");
  auto storages = MakeRef<TStoragesModule>();
  storages->Storages().SetFolder(temp.File(""));
  storages->LoaderEngine().SetLibraryFolder(folder);
  storages->LoaderEngine().SetUserDefaultsFolder(temp.File(""));
  // The folders must be set before this call, which fills the registry read below from the library
  // copied there.
  storages->Load();
  std::vector<std::string> installed;
  const TLoaderClasses& registry = storages->LoaderEngine().Registry();
  for (int32_t i = 0; i < registry.Count(); ++i) installed.push_back(registry.GetFormatName(i));
  ASSERT_FALSE(installed.empty());
  // Makes the final check meaningful: if "Vorlex" were first, falling back to the first installed
  // loader would give the same result as keeping the default.
  EXPECT_NE(installed.front(), "Vorlex");

  std::string loader;
  Start({}, [&](TTallador& app) {
    app.ModuleHooks()[TModuleKind::Storages].apply_settings = [](TTallador& a) {
      a.Settings().Loader = "Vorlex";
    };
    // The start is given the names the real library reported, not a list written by hand.
    app.ModuleHooks().workspace.loader_class_names = [&](TTallador&) { return installed; };
    app.ModuleHooks()[TModuleKind::Storages].save = [&](TTallador& a) {
      loader = a.Settings().Loader;
    };
  });
  EXPECT_EQ(loader, "Vorlex");
  storages = nullptr;
}

// A split killed part-way leaves its working files: a start removes those
// of processes that are gone from every folder it writes storages into, and
// keeps one of a live process of this program (this one).
TEST_F(TalladorTest, AStartRemovesTheWorkingFilesOfKilledSplits) {
  namespace fs = std::filesystem;
  // Starting a short process and waiting for it gives an id that really existed and whose process
  // has ended.
  platform::ProcessHandle gone = 0;
  ASSERT_EQ(platform::StartProcess("true", {}, gone), 0);
  platform::ProcessStatus ended;
  ASSERT_EQ(platform::WaitProcess(gone, ended), 0);
  // The process id is part of the file name, so 4711 would give ".~split-4711-1.storage". That is
  // how a start can tell a dead owner from a live one.
  const std::string dead = ".~split-" + std::to_string(gone) + "-1.storage";
  const std::string live = ".~split-" + std::to_string(platform::ProcessId()) + "-1.storage";
  const fs::path storages = home_.DocumentsFolder() / "Storages";
  const fs::path split = home_.Root() / "split out";
  const fs::path task = home_.Root() / "task out";
  const fs::path open = home_.Root() / "elsewhere";
  // The four folders reach the application in different ways: the default storages folder, the
  // split folder in the settings, a folder named by the tasks' hook, and the folder of an open
  // storage.
  for (const fs::path& folder : {storages, split, task, open}) {
    TTestHome::WriteFile(folder / dead, "x");
  }
  // Carries the id of this test process, so it counts as being in use and must survive the same
  // clean-up.
  TTestHome::WriteFile(storages / live, "x");

  Start({}, [&](TTallador& app) {
    app.ModuleHooks()[TModuleKind::Storages].apply_settings = [&](TTallador& a) {
      a.Settings().SplitFolder = split.string();
      // The storage file itself is never made. Its path alone has to bring its folder into the
      // clean-up.
      a.Settings().Storages().Add((open / "Kept.Storage").string());
    };
    app.ModuleHooks().workspace.split_folders = [&](TTallador&) {
      return std::vector<std::string>{task.string()};
    };
  });
  for (const fs::path& folder : {storages, split, task, open}) {
    EXPECT_FALSE(fs::exists(folder / dead)) << folder;
  }
  EXPECT_TRUE(fs::exists(storages / live));
  // The count is 1 because this folder held a single dead file. The log writes the folder with a
  // slash at the end, which the path set above does not have.
  const std::string line =
      "INFO: Removed 1 working files of unfinished storage splits from " + split.string() + "/";
  EXPECT_NE(home_.LogText().find(line), std::string::npos) << home_.LogText();
}

TEST_F(TalladorTest, ModulesAreMadeAndFreedInTheirFixedOrders) {
  std::vector<std::string> made;
  std::vector<std::string> freed;
  // A module that notes its name when it is destroyed. Modules are held by counted references, so
  // the list shows the order in which the last references were dropped.
  class TNoted final : public TModule {
   public:
    TNoted(std::string name, std::vector<std::string>& freed)
        : name_(std::move(name)), freed_(freed) {}

   protected:
    ~TNoted() override { freed_.push_back(name_); }

   private:
    std::string name_;
    // Refers to the test's own list, which outlives the modules because they are released before
    // Start returns.
    std::vector<std::string>& freed_;
  };
  Start({}, [&](TTallador& app) {
    for (std::size_t i = 0; i < kModuleKindCount; ++i) {
      const std::string name = ModuleKindName(static_cast<TModuleKind>(i));
      // Only creation is replaced; the other recording hooks stay. `name` is copied for the same
      // reason as in RecordModules.
      app.ModuleHooks().modules[i].create = [&, name] {
        made.push_back(name);
        return TRef<TModule>(new TNoted(name, freed));
      };
    }
  });
  // The names are written out instead of taken from Each, so a change to the enum's order is
  // noticed here.
  EXPECT_EQ(made, (std::vector<std::string>{"Drilldown", "Aliases", "Storages", "Input", "Report",
                                            "Templates", "Template", "Tasks", "Task", "Result",
                                            "Resolve", "Export", "Profiles", "Browse"}));
  // Not the reverse of the order of making: Input goes first although it was made fourth, and
  // Storages, made third, stays until near the end. Only Drilldown keeps its mirrored place, made
  // first and freed last.
  EXPECT_EQ(freed, (std::vector<std::string>{"Input", "Tasks", "Task", "Result", "Template",
                                             "Report", "Templates", "Resolve", "Export", "Aliases",
                                             "Profiles", "Storages", "Browse", "Drilldown"}));
}

// The application made and initialised, not run: for the receivers of other
// instances' requests.
class TalladorRequestTest : public TalladorTest {
 protected:
  void SetUp() override {
    TalladorTest::SetUp();
    app_.reset(new TTalladorAmbertin(&hooks_));
    RecordModules(app_->ModuleHooks(), hooks_.calls);
    // The workspace hooks write to the same list as the others, so a test can check that a storage
    // is opened before its dock is updated.
    app_->ModuleHooks().workspace.open_storage = [this](TTallador&, const std::string& file) {
      hooks_.calls.push_back("open " + std::filesystem::path(file).filename().string());
    };
    app_->ModuleHooks().workspace.find_task = [](TTallador&, const std::string& id,
                                                 std::string& name) {
      // The name is filled in for any id. Only the return value says whether the task is known.
      name = "Nightly";
      return id == "0123456789ABCDEF";
    };
    app_->ModuleHooks().workspace.queue_task = [this](TTallador&, const std::string& id) {
      hooks_.calls.push_back("queue " + id);
    };
    // All hooks are bound before these two calls, so every step they take already meets the fakes.
    app_->Initialise();
    app_->SetDefaults();
    // From here on the splash counts as gone, and the cleared list leaves each test with only the
    // calls its own request causes.
    hooks_.splash = false;
    hooks_.calls.clear();
  }
  void TearDown() override {
    // Pairs with Initialise in SetUp, since Execute is not used here to end the run. The
    // application is then released while hooks_ still exists.
    app_->Finalise();
    app_.reset();
  }
  // Calls the fake hooks directly to set their window flags, so the application finds a shown
  // window without a full start. The calls this records are dropped.
  void ShowWindow() {
    hooks_.CreateMainWindow(*app_, true);
    hooks_.ShowMain(*app_);
    hooks_.calls.clear();
  }

  TRef<TTalladorAmbertin> app_;
};

TEST_F(TalladorRequestTest, TheProfilesQuestionIsAllowedOnceInitialised) {
  EXPECT_TRUE(app_->AskToApplyProfiles());
  app_->SetAskToApplyProfiles(false);
  EXPECT_FALSE(app_->AskToApplyProfiles());
}

TEST_F(TalladorRequestTest, OpenStorageFileOpensOnlyAnExistingStorageAndShowsItsDock) {
  const std::filesystem::path folder = home_.Root();
  TTestHome::WriteFile(folder / "Web.Storage", "");
  TTestHome::WriteFile(folder / "Mail.STORAGE", "");
  TTestHome::WriteFile(folder / "access.log", "");
  // The extension matches in any case, and the path shown uses the name without it: "Mail.STORAGE"
  // gives "Storages | Mail". The dock is switched only when another one is active. "access.log"
  // exists but is no storage, and "Missing.Storage" does not exist, so neither causes a call.
  struct TCase {
    const char* file;
    const char* dock;
    std::vector<std::string> calls;
  } const cases[] = {
      {"Web.Storage",
       "Home",
       {"open Web.Storage", "SwitchToDock Storages", "UpdateActiveDock", "GoToPath Storages | Web",
        "ShowWindow"}},
      {"Mail.STORAGE",
       "Storages",
       {"open Mail.STORAGE", "UpdateActiveDock", "GoToPath Storages | Mail", "ShowWindow"}},
      {"access.log", "Home", {}},
      {"Missing.Storage", "Home", {}},
  };
  ShowWindow();
  for (const TCase& each : cases) {
    SCOPED_TRACE(each.file);
    hooks_.dock = each.dock;
    hooks_.calls.clear();
    app_->OpenStorageFile(nullptr, (folder / each.file).string());
    EXPECT_EQ(hooks_.calls, each.calls);
  }
}

TEST_F(TalladorRequestTest, AForwardedTaskIsQueuedUnlessAWindowIsShown) {
  app_->QueueTask(nullptr, "FEDCBA9876543210");  // unknown
  EXPECT_TRUE(hooks_.calls.empty());
  app_->QueueTask(nullptr, "0123456789ABCDEF");  // no window yet
  EXPECT_EQ(hooks_.calls, std::vector<std::string>{"queue 0123456789ABCDEF"});

  // With a window shown the same request is no longer queued. The window is brought up, and the
  // user is told to run the task by hand.
  ShowWindow();
  app_->QueueTask(nullptr, "0123456789ABCDEF");
  EXPECT_EQ(hooks_.calls, std::vector<std::string>{"ShowWindow"});
  // Nobody sees the box in a test, so its text and the answer OK are looked up in the log.
  EXPECT_NE(home_.LogText().find("Question: The scheduled task 'Nightly' attempted to run "
                                 "another instance of Tallador.\r\rYou will need to manually "
                                 "run this task in the Tasks screen. Answer: OK"),
            std::string::npos);
}

TEST_F(TalladorRequestTest, TheSupportTextNamesTheSystemAndEachOpenStoragesLoader) {
  app_->ModuleHooks().workspace.open_storage_loaders = [](TTallador&) {
    return std::vector<std::string>{"Squid", "W3C"};
  };
  std::string subject;
  std::string body;
  app_->GetSupportInfo(nullptr, subject, body);
  const std::string version = app_->GetVersion();
  EXPECT_EQ(subject, "Vorlex Tallador Ambertin 4.3 (" + version + ") ");
  // Searching backwards from position 0 can match only at the start, so a result of 0 means the
  // text begins with this. Mode and Flags are empty for this run.
  EXPECT_EQ(body.rfind("Your settings:\r\rApplication: Vorlex Tallador Ambertin 4.3\rVersion: " +
                           version + "\rMode: \rFlags: \rOS: ",
                       0),
            0u);
  EXPECT_NE(body.find("\rLanguage: "), std::string::npos);
  const std::string loaders = "\rLoader: Squid\rLoader: W3C\r";
  // Stops the test if the text is too short; otherwise the unsigned subtraction below would wrap
  // round and give substr a position past the end.
  ASSERT_GT(body.size(), loaders.size());
  // The loaders must close the text, one line each, in the order the hook gave them.
  EXPECT_EQ(body.substr(body.size() - loaders.size()), loaders);
}

// The report styles, the guides and the icons are shipped data: read where
// the installation put them, beside the defaults and samples, not from a
// folder beside the program.
TEST_F(TalladorRequestTest, TheStylesHelpAndIconsFoldersAreTheShippedOnes) {
  for (const std::string name : {"Styles", "Help", "Icons"}) {
    const std::string folder = app_->ProgramFolderOf(name);
    // Only the end of the path is compared, because what stands before "/share" depends on where
    // the program is installed.
    const std::string shipped = "/share/Vorlex/Tallador Ambertin 4.3/" + name + "/";
    // Guards the subtraction below in the same way as in the support text test.
    ASSERT_GE(folder.size(), shipped.size()) << name;
    EXPECT_EQ(folder.substr(folder.size() - shipped.size()), shipped);
  }
}

}  // namespace
