#pragma once

// An earlier installation for the operating-system upgrade's tests, below a
// folder of the test's: its user data in OLD/ (a storage, the default
// aliases and an alias file of the user's), its settings file naming those
// folders (and one path of a foreign system), and the current settings
// placing the same data in NEW/.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/Settings.h"
#include "reports/tasks/Paths.h"
#include "tests/TestData.h"

namespace os_upgrade_testing {

// Writes the tree and the older settings file `settings_file`.
inline void WriteOlderInstallation(const std::filesystem::path& root,
                                   const std::filesystem::path& settings_file) {
  namespace fs = std::filesystem;
  for (const char* folder :
       {"OLD/Storages", "OLD/Aliases", "NEW/Storages", "NEW/Aliases", "NEW/Configuration"}) {
    fs::create_directories(root / folder);
  }
  std::ofstream(root / "OLD/Storages/week.Storage", std::ios::binary) << "hits";
  std::ofstream(root / "OLD/Aliases/Default.Aliases", std::ios::binary) << "default aliases";
  std::ofstream(root / "OLD/Aliases/mine.Aliases", std::ios::binary) << "my aliases";
  std::ifstream fixture(TestDataFolder() / "app/data/os-upgrade/older.Settings.xml",
                        std::ios::binary);
  std::string xml{std::istreambuf_iterator<char>(fixture), std::istreambuf_iterator<char>()};
  const std::string old_root = (root / "OLD").string() + "/";
  for (std::size_t at = 0; (at = xml.find("OLD/", at)) != std::string::npos;
       at += old_root.size()) {
    xml.replace(at, 4, old_root);
  }
  std::ofstream(settings_file, std::ios::binary) << xml;
}

// The current places of the user data, below NEW/; the limit 5 (the older
// file's is 9).
inline void PlaceCurrentSettings(TSettings& current, const std::filesystem::path& root) {
  current.Paths().SetMatch("Storages", (root / "NEW/Storages/").string());
  current.Paths().SetMatch("Aliases", (root / "NEW/Aliases/").string());
  current.Paths().SetMatch("Reports", (root / "NEW/Reports/").string());
  current.ProgramPaths().SetMatch("Configuration", (root / "NEW/Configuration/").string());
  current.Limit = 5;
}

}  // namespace os_upgrade_testing
