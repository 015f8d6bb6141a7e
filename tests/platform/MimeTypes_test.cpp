/*
 * Checks how a file extension is matched against globs2 databases, and which database files are
 * looked up on a desktop. The fixture gives each test a folder on disk that goes away with it. The
 * first test hands its own list of files to the lookup, so the machine's databases play no part;
 * the second changes environment variables of the whole process and puts them back at its end.
 */
#include "platform/MimeTypes.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

class MimeTypes : public ::testing::Test {
 protected:
  MimeTypes() {
    // The process id keeps test programs that run at the same time out of each other's folders.
    folder_ = std::filesystem::temp_directory_path() / ("mime-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
  }
  ~MimeTypes() override { std::filesystem::remove_all(folder_); }

  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = (folder_ / name).string();
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // path is returned. Binary mode keeps the "\r\n" of a test line as written.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  std::filesystem::path folder_;
};

// Weights decide, then the earlier file, then the earlier line; lines that
// are not "weight:type:*.suffix" globs are passed over.
TEST_F(MimeTypes, TakeTheBestGlobOfTheDatabase) {
  const std::string user = Write("user",
                                 "50:text/x-mine:*.log\n"
                                 "oops\n"
                                 "x:text/bad:*.bad\n"
                                 "50:text/wild:*.l?g\n"
                                 "50:text/long:*.tar.gz\r\n");
  const std::string system = Write("system",
                                   "# comment\n"
                                   "50:text/x-log:*.log\n"
                                   "80:text/heavy:*.dat\n"
                                   "40:text/light:*.dat\n"
                                   "50:text/upper:*.DAT:cs\n"
                                   "50:text/plain:*.txt\n");
  // The absent file in the middle must be skipped without ending the search: ".txt" is found only
  // in the file after it.
  const std::vector<std::string> files = {user, (folder_ / "missing").string(), system};
  // For ".dat" the weight 80 beats 40. ".DAT" fits the case-sensitive "cs" line exactly, which
  // wins although its weight is only 50, while ".Dat" falls back to the line that ignores case.
  // ".gz" finds nothing because "*.tar.gz" needs its whole suffix.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {".log", "text/x-mine"},
      {".LOG", "text/x-mine"},
      {".dat", "text/heavy"},
      {".DAT", "text/upper"},
      {".Dat", "text/heavy"},
      {".txt", "text/plain"},
      {".bad", ""},
      {".lag", ""},
      {".gz", ""},
      {".tar.gz", "text/long"},
      {"", ""},
      {"log", ""},
  };
  for (const auto& [extension, type] : cases) {
    EXPECT_EQ(platform::MimeTypeOfExtensionIn(extension, files), type) << extension;
  }
}

TEST_F(MimeTypes, LookInTheDesktopsFolders) {
  const char* home = std::getenv("XDG_DATA_HOME");
  const char* dirs = std::getenv("XDG_DATA_DIRS");
  // The values are copied because setenv may invalidate what getenv returned. Afterwards the two
  // pointers only tell whether the variable was set, so that an unset one is unset again and not
  // left empty.
  const std::string saved_home = home ? home : "";
  const std::string saved_dirs = dirs ? dirs : "";
  ::setenv("XDG_DATA_HOME", "/home/ann/data", 1);
  ::setenv("XDG_DATA_DIRS", "/opt/share::/usr/share", 1);
  // The empty entry between the two colons must yield no path.
  EXPECT_EQ(platform::MimeGlobsFiles(),
            (std::vector<std::string>{"/home/ann/data/mime/globs2", "/opt/share/mime/globs2",
                                      "/usr/share/mime/globs2"}));
  ::unsetenv("XDG_DATA_DIRS");
  EXPECT_EQ(platform::MimeGlobsFiles().back(), "/usr/share/mime/globs2");
  home ? ::setenv("XDG_DATA_HOME", saved_home.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
  dirs ? ::setenv("XDG_DATA_DIRS", saved_dirs.c_str(), 1) : ::unsetenv("XDG_DATA_DIRS");
  // Without any database the web page types are still known.
  EXPECT_EQ(platform::WellKnownMimeType(".JPG"), "image/jpeg");
  EXPECT_EQ(platform::WellKnownMimeType(".xyz"), "");
}

}  // namespace
