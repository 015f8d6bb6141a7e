// The program's hooks of the operating-system check without a window: the
// marker they write and read, the box they would ask for, the wizard they
// cannot run, and the report viewer's registration they start.

#include "app/OSUpgradeHooks.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/TalladorAmbertins.h"
#include "foundation/volumes/ReportViewers.h"
#include "tests/app/ProgramTesting.h"

namespace {

namespace fs = std::filesystem;

// Records what the user would be told of an unread marker.
class TToldOSUpgradeHooks final : public TOSUpgradeHooks {
 public:
  std::vector<std::string> told;

 protected:
  void MarkerUnread(TTallador&, const std::string& text) override { told.push_back(text); }
};

std::string OSHookFileText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(OSUpgradeHooks, TheMarkerIsWrittenReadAndComparedByItsMajorVersion) {
  TTestHome home;
  TToldOSUpgradeHooks hooks;
  TRef<TTalladorAmbertin> app(new TTalladorAmbertin(&hooks));
  const fs::path marker = home.Root() / "TalladorAmbertin43.osv";

  hooks.SaveVersionFile(*app, marker.string());
  const TOSVersionRecord running = RunningOSVersion();
  EXPECT_EQ(OSHookFileText(marker),
            std::string(reinterpret_cast<const char*>(running.data()), running.size()));
  EXPECT_FALSE(hooks.VersionChanged(*app, marker.string()));

  // Another minor version: the same system.
  TOSVersionRecord other = running;
  other[8] ^= 1;
  std::ofstream(marker, std::ios::binary)
      .write(reinterpret_cast<const char*>(other.data()),
             static_cast<std::streamsize>(other.size()));
  EXPECT_FALSE(hooks.VersionChanged(*app, marker.string()));
  // Another major version: an upgraded system.
  other[4] ^= 1;
  std::ofstream(marker, std::ios::binary)
      .write(reinterpret_cast<const char*>(other.data()),
             static_cast<std::streamsize>(other.size()));
  EXPECT_TRUE(hooks.VersionChanged(*app, marker.string()));
  EXPECT_TRUE(hooks.told.empty());
  // Without a window the wizard cannot run.
  EXPECT_EQ(hooks.RunUpgradeWizard(*app, (home.Root() / "old.Settings").string()),
            TApplicationHooks::TUpgradeResult::Unfinished);
  EXPECT_THROW(hooks.SaveVersionFile(*app, (home.Root() / "none" / "x.osv").string()),
               std::exception);
}

// A missing or short marker is no change; the user hears of it, except in
// a task run.
TEST(OSUpgradeHooks, AnUnreadMarkerIsNoChangeAndIsToldOutsideATaskRun) {
  TTestHome home;
  const fs::path missing = home.Root() / "missing.osv";
  const fs::path short_one = home.Root() / "short.osv";
  std::ofstream(short_one, std::ios::binary) << std::string(100, '\x01');
  for (const fs::path& marker : {missing, short_one}) {
    for (const bool task : {false, true}) {
      SCOPED_TRACE(marker.filename().string() + (task ? " task run" : ""));
      TToldOSUpgradeHooks hooks;
      TRef<TTalladorAmbertin> app(new TTalladorAmbertin(&hooks));
      if (task) app->Parameters()->SetArguments({"-Task", "0123456789ABCDEF"});
      EXPECT_FALSE(hooks.VersionChanged(*app, marker.string()));
      if (task) {
        EXPECT_TRUE(hooks.told.empty());
        continue;
      }
      ASSERT_EQ(hooks.told.size(), 1u);
      EXPECT_EQ(hooks.told[0],
                "Could not open Vorlex Tallador Ambertin 4.3's OS version file \r\n\r\n" +
                    marker.string() +
                    ". \r\n\r\nThe file may be unreadable, or it may have been moved or "
                    "deleted.\r\n\r\nYou may experience problems if you have upgraded your "
                    "operating\r\nsystem since Vorlex Tallador Ambertin 4.3 was last run.");
    }
  }
}

// The viewer's stub beside the program is run with "--register" alone, by
// its path; its exit code decides. No stub: nothing to register.
TEST(OSUpgradeHooks, TheViewerIsRegisteredByItsStubBesideTheProgram) {
  TTestHome home;
  const std::string folder = (home.Root() / "install").string() + "/";
  EXPECT_FALSE(ReportViewerRegistrar(folder));
  const fs::path stub = fs::path(folder) / kReportStubName;
  const fs::path arguments = home.Root() / "arguments";
  for (const int code : {0, 3}) {
    SCOPED_TRACE(code);
    TTestHome::WriteFile(stub, "#!/bin/sh\nprintf '%s|' \"$@\" > '" + arguments.string() +
                                   "'\nexit " + std::to_string(code) + "\n");
    fs::permissions(stub, fs::perms::owner_all);
    const std::function<bool()> registrar = ReportViewerRegistrar(folder);
    ASSERT_TRUE(registrar);
    EXPECT_EQ(registrar(), code == 0);
    EXPECT_EQ(OSHookFileText(arguments), "--register|");
  }
}

}  // namespace
