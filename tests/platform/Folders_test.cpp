/*
 * Checks how the settings, documents and temporary folders are found from environment variables,
 * the user-dirs.dirs file and built-in defaults. The first test runs the whole search against a
 * temporary home, the second feeds text straight to the parser of that file, and the third covers
 * TMPDIR. The folder functions return paths that end in a slash, while the parser returns the path
 * as written.
 */
#include "platform/Folders.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/foundation/support/FileTesting.h"

namespace {

using namespace support_testing;

TEST(Folders, FollowTheXdgVariablesAndDefaults) {
  TTempFolder temp;
  const std::string home = temp / "home";
  // Lies in the default settings folder, so it is found only while the settings folder is
  // home/.config; the last case moves that folder and falls back to home/Documents.
  temp.Write("home/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
  struct Case {
    const char* name;
    std::optional<std::string> config_home;
    std::optional<std::string> documents;
    std::string expected_config;
    std::string expected_documents;
  };
  const Case cases[] = {
      {"defaults and user-dirs", std::nullopt, std::nullopt, home + "/.config/",
       home + "/Dokumente/"},
      {"variables", "/etc/cfg", "/srv/docs/", "/etc/cfg/", "/srv/docs/"},
      {"relative variables are ignored", "cfg", "docs", home + "/.config/", home + "/Dokumente/"},
      {"settings folder without user-dirs", temp / "elsewhere", std::nullopt, temp / "elsewhere/",
       home + "/Documents/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TEnvironmentScope env(
        {{"HOME", home}, {"XDG_CONFIG_HOME", c.config_home}, {"XDG_DOCUMENTS_DIR", c.documents}});
    EXPECT_EQ(platform::ConfigHomeFolder(), c.expected_config);
    EXPECT_EQ(platform::DocumentsFolder(), c.expected_documents);
    // Both application folders are the matching base folder with the same two-level suffix.
    EXPECT_EQ(platform::ApplicationDataFolder(),
              c.expected_config + "Vorlex/Tallador Ambertin 4.3/");
    EXPECT_EQ(platform::PersonalFolder(), c.expected_documents + "Vorlex/Tallador Ambertin 4.3/");
  }
}

TEST(Folders, ReadTheDocumentsFolderOfAUserDirsFile) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // Spaces around the name and the equals sign are skipped, escaped quotes are unescaped, and the
  // last of several entries wins. A relative path, a missing closing quote or a longer variable
  // name gives an empty result.
  const Case cases[] = {
      {"XDG_DOCUMENTS_DIR=\"$HOME/Docs\"", "/home/u/Docs"},
      {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_DOCUMENTS_DIR = \"/abs/docs\"\n",
       "/abs/docs"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\"\"", "/home/u/My \"Docs\""},
      {"XDG_DOCUMENTS_DIR=\"$HOME/a\"\nXDG_DOCUMENTS_DIR=\"$HOME/b\"", "/home/u/b"},
      {"XDG_DOCUMENTS_DIR=\"relative\"", ""},
      {"XDG_DOCUMENTS_DIR=\"$HOME/unterminated", ""},
      {"XDG_DOCUMENTS_DIRX=\"$HOME/x\"", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(platform::UserDirOfText(c.text, "DOCUMENTS", "/home/u"), c.expected);
  }
}

TEST(Folders, TakeTheTemporaryFolderFromTmpdir) {
  TEnvironmentScope env({{"TMPDIR", "/scratch"}});
  // The slash missing from the variable is added.
  EXPECT_EQ(platform::TempFolder(), "/scratch/");
}

}  // namespace
