/*
 * Each object creates a randomly named directory under the system's temporary path and deletes it
 * at the end of its scope. Write and Read handle whole files in binary mode, so line ends and zero
 * bytes pass unchanged.
 */
#pragma once

// A fresh folder for the files of one test, removed with everything in it.

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

class TTempFolder {
 public:
  TTempFolder() {
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path() /
            ("tallador-selection-" + std::to_string(seed()) + std::to_string(seed()));
    std::filesystem::create_directories(path_);
  }
  ~TTempFolder() {
    std::error_code ignored;
    // The overload with an error code reports a failed removal without throwing, since an
    // exception leaving a destructor would end the program.
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy would remove the folder while the other object still uses it.
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  std::string File(const std::string& name) const { return (path_ / name).string(); }
  std::size_t EntryCount() const {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(path_)) ++count;
    return count;
  }

  static void Write(const std::string& path, const std::string& bytes) {
    // The unnamed stream closes at the end of the statement, so the file can be read straight
    // afterwards.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

 private:
  std::filesystem::path path_;
};
