/*
 * Tests how settings get their defaults and how they survive a trip through a file. The fixture
 * builds a root with known defaults, saves it, and loads the bytes, sometimes cut or damaged
 * first, into a second root that has fresh defaults of its own. Whatever the file lacks must
 * therefore show the default, and whatever it holds must show the stored value. Written files are
 * also compared byte for byte with golden files.
 */
#include "app/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/TestData.h"
#include "app/Logs.h"
#include "app/SettingsFiles.h"
#include "foundation/collections/AdvStringLists.h"
#include "platform/Files.h"
#include "reports/tasks/Paths.h"
#include "reports/tasks/ReportTasks.h"
#include "tests/app/SettingsFixture.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes exact for the golden comparisons; a file that cannot be opened gives
// an empty string.
std::string ReadSettingsText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// The stream is a temporary, so it is flushed and closed at the end of the statement, before a
// caller loads the file.
void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterSettingsTestClasses();
    // The process id and the test's name keep runs in parallel out of each other's folder.
    // Leftovers under the same name are removed before use.
    folder_ = fs::temp_directory_path() /
              ("settings-" + std::to_string(platform::ProcessId()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    file_ = (folder_ / "TalladorAmbertin43.Settings").string();
    root_ = Defaults();
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Builds a root independent of root_, so a loaded value can't be mistaken for one that was
  // already set there. The environment goes in before SetDefaults, which takes the screen size and
  // the title from it.
  TRef<TTestSettingsRoot> Defaults() {
    TRef<TTestSettingsRoot> root(new TTestSettingsRoot());
    root->Settings().SetEnvironment(&environment_);
    root->Settings().SetDefaults();
    root->Settings().Paths().SetMatch("Storages", "/home/u/Documents/Storages/");
    root->Settings().Paths().SetMatch("Loaders", "/usr/lib/tallador/");
    return root;
  }

  // The bytes of the defaults' file.
  std::string DefaultFile() {
    // Saves root_ as it stands, so a test that changed its settings first gets those changes in
    // the file, not the pure defaults.
    EXPECT_TRUE(SaveSettingsFile(*root_, file_));
    return ReadSettingsText(file_);
  }

  // Loads `bytes` as a settings file into fresh defaults.
  TRef<TTestSettingsRoot> LoadBytes(const std::string& bytes) {
    WriteAll(file_, bytes);
    TRef<TTestSettingsRoot> loaded = Defaults();
    // A failed load is recorded but doesn't end the test; the root is returned either way.
    EXPECT_TRUE(LoadSettingsFile(*loaded, file_, nullptr));
    return loaded;
  }

  // Declared before root_ and so destroyed after it, because the settings are given its address.
  TTestSettingsEnvironment environment_;
  fs::path folder_;
  std::string file_;
  TRef<TTestSettingsRoot> root_;
};

// The text from the element `from` (inclusive) up to the element `to`
// (exclusive) cut out of an XML file.
std::string CutElements(std::string xml, const std::string& from, const std::string& to) {
  // The result keeps whole lines: everything from the line holding `from` up to, but not
  // including, the line holding `to`. With "ColourDark" and "FindMRU", the colour lines go and the
  // find list stays.
  const std::size_t begin = xml.find(from);
  // No `to`: up to the end of the settings' element.
  const std::size_t end = to.empty() ? xml.rfind("  </object>") : xml.find(to, begin);
  EXPECT_NE(begin, std::string::npos) << from;
  EXPECT_NE(end, std::string::npos) << to;
  // Back to the start of the lines.
  const std::size_t line_begin = xml.rfind('\n', begin) + 1;
  // When no line break precedes the match, rfind gives npos and adding one wraps to 0, the start
  // of the text.
  const std::size_t line_end = xml.rfind('\n', end) + 1;
  xml.erase(line_begin, line_end - line_begin);
  return xml;
}

// The file must be readable and writable by its owner alone, which is what mode 0600 means.
TEST_F(SettingsTest, WritesTheDefaultsAsTheGoldenFileWithMode0600) {
  const std::string bytes = DefaultFile();
  EXPECT_EQ(bytes, GoldenBytes("app/data/defaults.Settings.xml", bytes));
  uint32_t mode = 0;
  ASSERT_TRUE(platform::FileModeOf(file_, &mode));
  EXPECT_EQ(mode, 0600u);
}

// Sets fields of several kinds, loads them into fresh defaults, then saves the loaded root again.
// The second file must equal the first byte for byte, which also covers fields that have no
// expectation of their own here.
TEST_F(SettingsTest, ReadsBackWhatItWrote) {
  TSettings& s = root_->Settings();
  s.Limit = 0;
  s.Font = "Verdana";
  s.ColourPale = 0x00FF0000;
  // Too large for 32 bits, so a narrower step on the way to the file or back would show.
  s.Sessions = 5000000000;
  s.LastSplitAliases = "Departments";
  s.PersistParamChangesIndex = 3;
  s.MaxEmailAttachmentSize = 1 << 20;
  s.AnonymiseUsers = true;
  s.NewsAddress = "";
  s.LastSimpleReport().TemplateName = "Mine";
  const std::string first = DefaultFile();
  TRef<TTestSettingsRoot> loaded = LoadBytes(first);
  const TSettings& l = loaded->Settings();
  EXPECT_EQ(l.Limit, 0);
  EXPECT_EQ(l.Font, "Verdana");
  EXPECT_EQ(l.ColourPale, 0x00FF0000u);
  EXPECT_EQ(l.Sessions, 5000000000);
  EXPECT_EQ(l.LastSplitAliases, "Departments");
  EXPECT_EQ(l.PersistParamChangesIndex, 3);
  EXPECT_EQ(l.MaxEmailAttachmentSize, 1 << 20);
  EXPECT_TRUE(l.AnonymiseUsers);
  EXPECT_EQ(l.NewsAddress, "");
  EXPECT_EQ(l.LastSimpleReport().TemplateName, "Mine");
  ASSERT_TRUE(SaveSettingsFile(*loaded, file_));
  EXPECT_EQ(ReadSettingsText(file_), first);
}

// Earlier builds stored a feed address that never answered as the default:
// read back, it means no feed; a feed the user set is kept.
TEST_F(SettingsTest, TheFormerDefaultNewsAddressReadsAsNoFeed) {
  for (const std::string& stored :
       {std::string(kFormerDefaultNewsAddress), std::string("https://feeds.example/mine.xml")}) {
    SCOPED_TRACE(stored);
    root_->Settings().NewsAddress = stored;
    TRef<TTestSettingsRoot> loaded = LoadBytes(DefaultFile());
    EXPECT_EQ(loaded->Settings().NewsAddress,
              stored == kFormerDefaultNewsAddress ? "" : stored);
  }
}

// The changed fields all lie in the part that is cut off. Each must come back as its default, not
// as the value set on root_, and the shortened file must still load without an error.
TEST_F(SettingsTest, AnEarlierFileEndingAfterLastStorageKeepsEveryOptionalDefault) {
  TSettings& s = root_->Settings();
  s.Font = "Verdana";
  s.ColourDark = 1;
  s.AnalysisOnOpen = false;
  s.LastSplitCriteria = "Users";
  s.PageThreshold = 99;
  s.AnonymiseUsers = true;
  const std::string cut = CutElements(DefaultFile(), "\"Font\"", "");
  EXPECT_EQ(cut, GoldenBytes("app/data/ends-after-LastStorage.Settings.xml", cut));
  TRef<TTestSettingsRoot> loaded = LoadBytes(cut);
  const TSettings& l = loaded->Settings();
  EXPECT_EQ(l.Font, "DejaVu Sans");
  EXPECT_EQ(l.ColourDark, 0x463939u);
  EXPECT_EQ(l.ColourTaskpadHeader, 0xA99696u);
  EXPECT_TRUE(l.AnalysisOnOpen);
  EXPECT_EQ(l.LastSplitCriteria, "Departments");
  EXPECT_EQ(l.LastSplitAliases, "");
  EXPECT_EQ(l.PageThreshold, 10);
  EXPECT_FALSE(l.AnonymiseUsers);
  EXPECT_EQ(l.NewsAddress, kDefaultNewsAddress);
  // The fixed environment's title is part of this default, so the text changes with the fixture.
  EXPECT_EQ(l.ReportDescription, "Prepared by Vorlex Tallador Ambertin 4.3");
}

// Removes a stretch from the middle: the font before the gap and the find list after it must still
// be read, while ColourDark falls back from 1 to its default.
TEST_F(SettingsTest, AFontWithoutColoursIsReadAndTheFindListAfterIt) {
  TSettings& s = root_->Settings();
  s.Font = "Verdana";
  s.ColourDark = 1;
  s.FindMRU().Add("needle");
  const std::string cut = CutElements(DefaultFile(), "\"ColourDark\"", "\"FindMRU\"");
  EXPECT_EQ(cut, GoldenBytes("app/data/font-without-colours.Settings.xml", cut));
  TRef<TTestSettingsRoot> loaded = LoadBytes(cut);
  const TSettings& l = loaded->Settings();
  EXPECT_EQ(l.Font, "Verdana");
  EXPECT_EQ(l.ColourDark, 0x463939u);
  ASSERT_EQ(l.FindMRU().Count(), 1);
  EXPECT_EQ(l.FindMRU().GetString(0), "needle");
}

// Fourteen texts go in, "find 0" to "find 13"; the file keeps "find 0" to "find 9", so index 9 is
// the last one after loading.
TEST_F(SettingsTest, WritesTheFirstTenFindTexts) {
  for (int i = 0; i < 14; ++i) root_->Settings().FindMRU().Add("find " + std::to_string(i));
  const std::string bytes = DefaultFile();
  EXPECT_EQ(bytes, GoldenBytes("app/data/find-list-of-14.Settings.xml", bytes));
  TRef<TTestSettingsRoot> loaded = LoadBytes(bytes);
  ASSERT_EQ(loaded->Settings().FindMRU().Count(), 10);
  EXPECT_EQ(loaded->Settings().FindMRU().GetString(9), "find 9");
}

// Sizes are cut to whole pixels before centring. For 1366 by 768, four fifths are 1092.8 and
// 614.4, giving 1092 by 614; half of what remains gives left 137 and top 77.
TEST_F(SettingsTest, PlacesTheWindowOnFourFifthsOfTheScreenCentred) {
  struct Case {
    int32_t width, height, left, top, window_width, window_height;
  };
  const Case cases[] = {
      {800, 600, 80, 60, 640, 480},
      {1600, 1000, 160, 100, 1280, 800},
      {1366, 768, 137, 77, 1092, 614},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    environment_.width = c.width;
    environment_.height = c.height;
    TSettings& s = root_->Settings();
    // The placement is worked out here, so the new screen size must already be in the environment.
    s.SetDefaults();
    EXPECT_EQ(s.WindowWidth, c.window_width);
    EXPECT_EQ(s.WindowHeight, c.window_height);
    EXPECT_EQ(s.WindowLeft, c.left);
    EXPECT_EQ(s.WindowTop, c.top);
  }
}

// A stored Storages path wins over the fresh default, but a stored Loaders path is ignored in
// favour of the one set before loading.
TEST_F(SettingsTest, StoredPathsMoveUserFoldersButNeverTheProgramsOwn) {
  TSettings& s = root_->Settings();
  s.Paths().SetMatch("Storages", "/data/moved/");
  s.Paths().SetMatch("Loaders", "/tmp/evil/");
  const std::string bytes = DefaultFile();
  TRef<TTestSettingsRoot> fresh = Defaults();
  // Set on the receiving root only, after the file was written, to show that loading leaves a path
  // the file doesn't mention untouched.
  fresh->Settings().Paths().SetMatch("Scripts", "/usr/share/tallador/Scripts/");
  WriteAll(file_, bytes);
  ASSERT_TRUE(LoadSettingsFile(*fresh, file_, nullptr));
  const TPaths& paths = fresh->Settings().Paths();
  EXPECT_EQ(paths.GetMatch("Storages"), "/data/moved/");
  EXPECT_EQ(paths.GetMatch("Loaders"), "/usr/lib/tallador/");
  EXPECT_EQ(paths.GetMatch("Scripts"), "/usr/share/tallador/Scripts/");  // not in the file
}

// Loading reports failure, keeps the damaged bytes beside the file with .bak added to the name,
// and logs a warning that mentions the copy.
TEST_F(SettingsTest, AFileThatFailsToLoadIsKeptAsBakAndLogged) {
  std::string bytes = DefaultFile();
  bytes.resize(bytes.size() / 2);  // a damaged file
  WriteAll(file_, bytes);
  TRef<TTextLog> log(new TTextLog());
  const fs::path log_file = folder_ / "Tallador.log";
  log->Files().AddFile(log_file.string());
  TRef<TTestSettingsRoot> loaded = Defaults();
  EXPECT_FALSE(LoadSettingsFile(*loaded, file_, log.get()));
  EXPECT_EQ(ReadSettingsText(file_ + ".bak"), bytes);
  const std::string line = ReadSettingsText(log_file);
  EXPECT_NE(line.find("WARNING: The settings file"), std::string::npos) << line;
  EXPECT_NE(line.find(".bak"), std::string::npos) << line;
  // A file that doesn't exist also makes the load return false, but there is nothing to keep, so
  // no .bak may appear.
  EXPECT_FALSE(LoadSettingsFile(*loaded, (folder_ / "missing").string(), log.get()));
  EXPECT_FALSE(fs::exists(folder_ / "missing.bak"));
}

}  // namespace
