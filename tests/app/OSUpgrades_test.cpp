// The operating-system marker, the older settings, the lists built from
// them and the upgrade run, over a temporary tree.

#include "app/OSUpgrades.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "app/Settings.h"
#include "reports/tasks/Paths.h"
#include "tests/TestData.h"
#include "tests/app/OSUpgradeTesting.h"
#include "tests/app/SettingsFixture.h"

namespace {

namespace fs = std::filesystem;

// Reads in binary so that a marker's zero bytes and the \r\n of texts compare exactly. A file that
// cannot be opened gives an empty string, so a missing file shows up as a failed comparison, not
// as an error here.
std::string OSFileText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(OSVersions, TheRecordComesFromOsRelease) {
  struct Row {
    std::string release;
    uint32_t major;
    uint32_t minor;
    std::string text;
  };
  // The rows vary the quoting (double, single, none) and the parts of the version. "22.04" gives
  // minor 4 because the parts are read as numbers, while the text keeps "22.04". In "40.1.7" the
  // third part reaches the text but neither number. Without a VERSION_ID both numbers are 0 and
  // the text still ends in the space after the id.
  for (const Row& row : {
           Row{"PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\nVERSION_ID=\"12\"\n", 12,
               0, "debian 12"},
           Row{"ID=ubuntu\nVERSION_ID=\"22.04\"\n", 22, 4, "ubuntu 22.04"},
           Row{"ID=debian\n", 0, 0, "debian "},
           Row{"ID='fedora'\nVERSION_ID=40.1.7\n", 40, 1, "fedora 40.1.7"},
       }) {
    SCOPED_TRACE(row.text);
    const TOSVersionRecord record = OSVersionFromRelease(row.release);
    EXPECT_EQ(OSMajorVersion(record), row.major);
    EXPECT_EQ(record[8], row.minor);
    // The text field starts at byte 20, after the numeric fields, and is read up to its zero byte.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data()) + 20), row.text);
  }
  // A long text keeps its terminator inside the 128 bytes.
  const TOSVersionRecord long_one =
      OSVersionFromRelease("ID=" + std::string(300, 'x') + "\nVERSION_ID=1\n");
  // The text field covers bytes 20 to 147 (20 + 128 - 1), so of the 300 x's 127 fit, the last at
  // 146, and 147 is the terminator.
  EXPECT_EQ(long_one[147], 0);
  EXPECT_EQ(long_one[146], 'x');
}

TEST(OSVersions, TheMarkerHoldsTheRecordByteForByte) {
  const fs::path marker = fs::temp_directory_path() / ("tallador-osv-" + std::to_string(getpid()));
  TOSUpgrade upgrade(OSVersionFromRelease("ID=debian\nVERSION_ID=\"12.5\"\n"));
  upgrade.SaveVersionFile(marker.string());
  // The file is built by hand so that a change of layout cannot pass unnoticed: the record's own
  // size at byte 0, the major version at 4, the minor at 8 and the text at 20. Every other byte
  // has to be zero.
  std::string expected(148, '\0');
  expected[0] = static_cast<char>(148);
  expected[4] = 12;
  expected[8] = 5;
  // "debian 12.5" is 11 characters long, so the replacement leaves the string at 148 bytes.
  expected.replace(20, 11, "debian 12.5");
  EXPECT_EQ(OSFileText(marker), expected);

  // Read back by a checker of another minor version: no change.
  std::vector<std::string> told;
  auto inform = [&told](const std::string& text) { told.push_back(text); };
  TOSUpgrade later(OSVersionFromRelease("ID=debian\nVERSION_ID=\"12.9\"\n"));
  ASSERT_TRUE(later.LoadVersionFile(marker.string(), false, "Tallador", inform));
  // Just the major versions count: 12.5 in the file against 12.9 is no change, 12 against 13 is
  // one.
  EXPECT_FALSE(later.VersionChanged());
  TOSUpgrade next(OSVersionFromRelease("ID=debian\nVERSION_ID=\"13\"\n"));
  ASSERT_TRUE(next.LoadVersionFile(marker.string(), false, "Tallador", inform));
  EXPECT_TRUE(next.VersionChanged());
  EXPECT_TRUE(told.empty());

  // Short or missing: false, and the box only outside a task run.
  std::ofstream(marker, std::ios::binary | std::ios::trunc) << std::string(147, 'a');
  // The 147 bytes are one short of a record. The second argument marks a task run, in which nobody
  // may be there to answer a box, so the same failure is told through inform in the next call but
  // not in this one.
  EXPECT_FALSE(next.LoadVersionFile(marker.string(), true, "Tallador", inform));
  EXPECT_TRUE(told.empty());
  EXPECT_FALSE(next.LoadVersionFile(marker.string(), false, "Tallador", inform));
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], "Could not open Tallador's OS version file \r\n\r\n" + marker.string() +
                         ". \r\n\r\nThe file may be unreadable, or it may have been moved or "
                         "deleted.\r\n\r\nYou may experience problems if you have upgraded your "
                         "operating\r\nsystem since Tallador was last run.");
  fs::remove(marker);

  // A try block instead of EXPECT_THROW, because the message is checked too. It is searched for,
  // not compared whole, so other text may stand around it.
  try {
    upgrade.SaveVersionFile("/nonexistent-folder/x.osv");
    ADD_FAILURE() << "no error";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("Could not open a stream using Tallador's OS version file "
                                         "/nonexistent-folder/x.osv. The file may be unreadable, "
                                         "or it may havebeen moved or deleted."),
              std::string::npos)
        << e.what();
  }
}

// Gives each test a fresh tree with an older installation under OLD and the current settings
// pointing to NEW. A test loads older_file_ into its TOSUpgrade, builds the lists against current_
// and then calls RunWith. The run changes both the tree and current_, so neither can be shared
// between tests.
class OSUpgradeRuns : public testing::Test {
 protected:
  // The process id keeps test programs running side by side apart, and the removal clears what an
  // aborted run with the same id left. root_ has to be set first, as the other paths are built
  // from it.
  void SetUp() override {
    RegisterSettingsTestClasses();
    root_ = fs::temp_directory_path() / ("tallador-os-upgrade-" + std::to_string(getpid()));
    fs::remove_all(root_);
    older_file_ = root_ / "older.Settings";
    os_upgrade_testing::WriteOlderInstallation(root_, older_file_);
    current_ = MakeRef<TSettings>();
    os_upgrade_testing::PlaceCurrentSettings(*current_, root_);
  }
  // Runs after a failed ASSERT as well, so a broken test leaves no tree behind.
  void TearDown() override { fs::remove_all(root_); }

  bool Exists(const std::string& name) const { return fs::exists(root_ / name); }

  // Runs the upgrade with the lists the test has already built and returns the logged lines in
  // order. The registrar is replaced by one that succeeds, so the registry step does not depend on
  // the machine. The result of Run goes to `all`, which callers preset to the opposite of what
  // they expect.
  std::vector<std::string> RunWith(TOSUpgrade& upgrade, const TOSUpgradeChoices& choices,
                                   bool& all) {
    std::vector<std::string> log;
    TOSUpgradeRun run(upgrade, *current_, choices);
    run.logged = [&log](const std::string& line) { log.push_back(line); };
    run.registrar = [] { return true; };
    steps_ = run.StepCount();
    all = run.Run();
    return log;
  }

  fs::path root_;
  fs::path older_file_;
  TRef<TSettings> current_;
  int32_t steps_ = 0;
};

TEST_F(OSUpgradeRuns, TheStandardUpgradeMovesUserDataAndKeepsTheOlderSettings) {
  TOSUpgrade upgrade(OSVersionFromRelease("ID=debian\nVERSION_ID=13\n"));
  ASSERT_TRUE(upgrade.Holder().LoadSettingsFrom(older_file_.string()));
  // Loading the file into the holder does not set this by itself. Without it the step that retains
  // the settings fails, as the next test shows.
  upgrade.SetOlderSettingsLoaded(true);
  EXPECT_EQ(upgrade.Holder().Settings().Limit, 9);
  upgrade.BuildLists(*current_);
  ASSERT_EQ(upgrade.Lists().size(), 4u);
  // Cleanup stands first among the lists, yet its line in the log comes after the three
  // relocations: the older files must still be there to be moved.
  EXPECT_EQ(upgrade.Lists()[0]->Name, "Cleanup");
  EXPECT_EQ(upgrade.Lists()[1]->Count(), 0);  // Backend
  // Defaults: only the default aliases exist at an absolute older place.
  ASSERT_EQ(upgrade.Lists()[2]->Count(), 1);
  // Userdata: Storages and Aliases; the older Reports folder is no path here.
  TFileActionList* userdata = UserdataListOf(upgrade.Lists());
  ASSERT_NE(userdata, nullptr);
  ASSERT_EQ(userdata->Count(), 2);
  EXPECT_EQ(static_cast<TFileActionItem&>(userdata->GetItem(0)).Caption, "Aliases");

  bool all = false;
  const std::vector<std::string> log = RunWith(upgrade, TOSUpgradeChoices{}, all);
  // The clean-up is logged as failed below, but being non-critical it does not make the whole run
  // fail.
  EXPECT_TRUE(all);
  EXPECT_EQ(steps_, 6);
  EXPECT_EQ(log, (std::vector<std::string>{
                     "Relocating Backend Files : Done", "Relocating Defaults Files : Done",
                     "Relocating Userdata Files : Done",
                     "File relocation clean-up (non-critical) : Failed",  // folders stay
                     "Updating registry : Done", "Retaining Settings : Done"}));
  EXPECT_TRUE(Exists("NEW/Storages/week.Storage"));
  EXPECT_TRUE(Exists("NEW/Aliases/mine.Aliases"));
  // The default aliases go to Configuration through the Defaults list, apart from the user's own
  // aliases, which go to Aliases.
  EXPECT_TRUE(Exists("NEW/Configuration/Default.Aliases"));
  EXPECT_FALSE(Exists("OLD/Aliases/Default.Aliases"));  // copied, then cleaned up
  EXPECT_FALSE(Exists("NEW/Aliases/Default.Aliases"));
  EXPECT_TRUE(upgrade.UpdateMarker);
  EXPECT_TRUE(upgrade.Finished);
  // The older settings are taken but the folder tables stay the current ones.
  EXPECT_EQ(current_->Limit, 9);
  EXPECT_EQ(current_->Loader, "Squid");
  EXPECT_EQ(current_->Paths().GetMatch("Storages"), (root_ / "NEW/Storages/").string());
  EXPECT_EQ(current_->ProgramPaths().GetMatch("Configuration"),
            (root_ / "NEW/Configuration/").string());
}

TEST_F(OSUpgradeRuns, ClearedUserDataAndAMissingOlderFile) {
  TOSUpgrade upgrade(OSVersionFromRelease("ID=debian\nVERSION_ID=13\n"));
  ASSERT_TRUE(upgrade.Holder().LoadSettingsFrom(older_file_.string()));
  upgrade.BuildLists(*current_);  // but say the older file was not read
  TOSUpgradeChoices choices;
  // The two retain choices count for a custom upgrade; the review of a standard one does not
  // mention them.
  choices.standard = false;
  choices.retain_userdata = false;
  EXPECT_EQ(OSUpgradeReviewText(choices, UserdataListOf(upgrade.Lists())),
            "Upgrade type : Custom\r\n\r\nRetain User data ? : No\r\n\r\n"
            "Retain Settings? : Yes\r\n\r\n");
  bool all = true;
  const std::vector<std::string> log = RunWith(upgrade, choices, all);
  // Retaining without the older file fails instead of resetting.
  EXPECT_FALSE(all);
  EXPECT_EQ(log.back(), "Retaining Settings : Failed");
  EXPECT_EQ(current_->Limit, 5);
  // One step fewer than the 6 of the standard upgrade, as the user data is not relocated.
  EXPECT_EQ(steps_, 5);
  EXPECT_FALSE(upgrade.UpdateMarker);
  // Finished says that the run came to its end, not that it succeeded; UpdateMarker is what
  // depends on success.
  EXPECT_TRUE(upgrade.Finished);
  // Nothing of the cleared user data moved or was queued for clean-up.
  EXPECT_TRUE(Exists("OLD/Storages/week.Storage"));
  EXPECT_FALSE(Exists("NEW/Storages/week.Storage"));
  EXPECT_TRUE(Exists("OLD/Aliases/mine.Aliases"));
}

// A file that could not be moved fails the relocation: the log names it,
// the file stays (and is not cleaned up), and the marker is not rewritten.
TEST_F(OSUpgradeRuns, AFileLeftBehindFailsTheRelocationAndIsNamed) {
  // A file of the same name at the new place blocks the move, since the relocation does not
  // overwrite it.
  std::ofstream(root_ / "NEW/Storages/week.Storage", std::ios::binary) << "newer hits";
  TOSUpgrade upgrade(OSVersionFromRelease("ID=debian\nVERSION_ID=13\n"));
  ASSERT_TRUE(upgrade.Holder().LoadSettingsFrom(older_file_.string()));
  upgrade.SetOlderSettingsLoaded(true);
  upgrade.BuildLists(*current_);
  bool all = true;
  const std::vector<std::string> log = RunWith(upgrade, TOSUpgradeChoices{}, all);
  EXPECT_FALSE(all);
  // The named file follows the line of its step. The later steps still run, and mine.Aliases of
  // the same list is still moved, so one blocked file does not stop the rest.
  EXPECT_EQ(log, (std::vector<std::string>{
                     "Relocating Backend Files : Done", "Relocating Defaults Files : Done",
                     "Relocating Userdata Files : Failed",
                     "  Not relocated: " + (root_ / "OLD/Storages/week.Storage").string(),
                     "File relocation clean-up (non-critical) : Failed",
                     "Updating registry : Done", "Retaining Settings : Done"}));
  EXPECT_TRUE(Exists("OLD/Storages/week.Storage"));
  EXPECT_TRUE(Exists("NEW/Aliases/mine.Aliases"));
  EXPECT_FALSE(upgrade.UpdateMarker);
  EXPECT_TRUE(upgrade.Finished);
}

TEST_F(OSUpgradeRuns, TheReviewListsEnabledItemsWithALineEach) {
  TOSUpgrade upgrade(OSVersionFromRelease("ID=debian\nVERSION_ID=13\n"));
  ASSERT_TRUE(upgrade.Holder().LoadSettingsFrom(older_file_.string()));
  upgrade.BuildLists(*current_);
  TFileActionList* userdata = UserdataListOf(upgrade.Lists());
  // Item 0 is Aliases, so the review below lists Storages alone. The item stays in the list and is
  // merely left out of the text.
  userdata->GetItem(0).Enabled = false;
  TOSUpgradeChoices choices;
  choices.standard = false;
  choices.retain_settings = false;
  EXPECT_EQ(OSUpgradeReviewText(choices, userdata),
            "Upgrade type : Custom\r\n\r\nRetain User data? : Yes\r\n\r\n  Storages --> " +
                (root_ / "NEW/Storages/").string() + "\r\n\r\nRetain Settings? : No\r\n\r\n");
  // A standard upgrade is described by its type alone, whatever list is passed.
  EXPECT_EQ(OSUpgradeReviewText(TOSUpgradeChoices{}, userdata), "Upgrade type : Standard\r\n\r\n");
  // An older folder that is the current one moves nothing.
  current_->Paths().SetMatch("Storages", (root_ / "OLD/Storages").string());
  // The lists depend on the current paths at the time of the call, so they are built again after
  // the change. The user data list is then fetched anew, as the earlier pointer belongs to the
  // previous lists; of its two items, Storages has dropped out.
  upgrade.BuildLists(*current_);
  EXPECT_EQ(UserdataListOf(upgrade.Lists())->Count(), 1);
}

}  // namespace
