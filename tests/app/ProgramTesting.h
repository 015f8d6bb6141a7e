#pragma once

// A home of the program's own for a test: a temporary folder as HOME, with
// XDG_CONFIG_HOME, XDG_DOCUMENTS_DIR and XDG_RUNTIME_DIR below it and no
// display, set in this process's environment (which started programs
// inherit) and put back afterwards. A fake crontab keeping its table in the
// home stands first on PATH, so that no program a test starts reads or
// writes the user's real one; the scheduler fixtures put their own before it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/Files.h"
#include "tests/app/schedulers/FakeCrontabs.h"
#include "tests/foundation/support/FileTesting.h"

class TTestHome {
 public:
  TTestHome() : root_(MakeRoot()) {
    namespace fs = std::filesystem;
    fs::create_directories(root_ / "run");
    fs::permissions(root_ / "run", fs::perms::owner_all);
    fs::create_directories(root_ / "bin");
    WriteFile(root_ / "bin" / "crontab", fake_crontab::kFakeCrontabScript);
    fs::permissions(root_ / "bin" / "crontab", fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    const std::string search = (root_ / "bin").string() + (path ? ":" + std::string(path) : "");
    environment_ = std::make_unique<support_testing::TEnvironmentScope>(
        std::initializer_list<std::pair<const char*, std::optional<std::string>>>{
            {"HOME", root_.string()},
            {"XDG_CONFIG_HOME", (root_ / "config").string()},
            {"XDG_DOCUMENTS_DIR", (root_ / "Documents").string()},
            {"XDG_RUNTIME_DIR", (root_ / "run").string()},
            {"DISPLAY", std::nullopt},
            {"WAYLAND_DISPLAY", std::nullopt},
            {"QT_QPA_PLATFORM", std::nullopt},
            {"PATH", search},
            {"FAKE_CRONTAB_FILE", (root_ / "crontab").string()},
            {"FAKE_CRONTAB_FAIL", std::nullopt},
            {"FAKE_CRONTAB_HANG", std::nullopt},
            // A program on a display fetches its news feed: through a proxy
            // on the loopback that refuses, so no name is looked up outside.
            {"https_proxy", "http://127.0.0.1:9"},
            {"HTTPS_PROXY", "http://127.0.0.1:9"},
            {"no_proxy", std::nullopt},
            {"NO_PROXY", std::nullopt}});
    // The guard: the programs a test starts must not reach the real table.
    if (platform::FindProgramOnPath("crontab") != (root_ / "bin" / "crontab").string())
      ADD_FAILURE() << "the fake crontab is not the one on PATH";
  }
  ~TTestHome() {
    environment_.reset();
    std::filesystem::remove_all(root_);
  }
  TTestHome(const TTestHome&) = delete;
  TTestHome& operator=(const TTestHome&) = delete;

  const std::filesystem::path& Root() const { return root_; }
  // S and D of the program, and the settings file.
  std::filesystem::path SettingsFolder() const {
    return root_ / "config" / "Vorlex" / "Tallador Ambertin 4.3";
  }
  std::filesystem::path DocumentsFolder() const {
    return root_ / "Documents" / "Vorlex" / "Tallador Ambertin 4.3";
  }
  std::filesystem::path SettingsFile() const {
    return SettingsFolder() / "TalladorAmbertin43.Settings";
  }
  std::string LogText() const { return support_testing::ReadWholeFile((SettingsFolder() / "Tallador.log").string()); }

  static void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // The number of times `part` occurs in `text`.
  static int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
      ++count;
    }
    return count;
  }

 private:
  // Short: the instance socket's path below it must fit a socket address.
  static std::filesystem::path MakeRoot() {
    static int made = 0;
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() /
        ("th-" + std::to_string(platform::ProcessId()) + "-" + std::to_string(++made));
    std::filesystem::remove_all(root);
    return root;
  }

  std::filesystem::path root_;
  std::unique_ptr<support_testing::TEnvironmentScope> environment_;
};
