#pragma once

// Running a test again in a process of its own with the name service
// wrapper (nss_wrapper, Debian package libnss-wrapper) preloaded, after any
// sanitizer runtime (which must come first). The wrapper reads its files at
// the first look-up without a lock: a wrapped test makes one look-up before
// it starts threads.

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace nss_wrapping {

namespace fs = std::filesystem;

inline std::string WrapperLibrary() {
  for (const char* folder : {"/usr/lib/x86_64-linux-gnu", "/usr/lib/aarch64-linux-gnu",
                             "/usr/lib64", "/usr/lib"}) {
    const fs::path library = fs::path(folder) / "libnss_wrapper.so";
    if (fs::exists(library)) return library.string();
  }
  return {};
}

// The sanitizer runtimes this process has loaded, as LD_PRELOAD entries:
// the address sanitizer's first, as it demands.
inline std::string SanitizerRuntimes() {
  std::vector<std::string> loaded;
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    const std::size_t slash = line.find('/');
    if (slash != std::string::npos) loaded.push_back(line.substr(slash));
  }
  std::string joined;
  for (const char* runtime : {"libasan.so", "libtsan.so", "libubsan.so", "liblsan.so"}) {
    for (const std::string& path : loaded) {
      if (fs::path(path).filename().string().rfind(runtime, 0) == 0) {
        joined += path + ":";
        break;
      }
    }
  }
  return joined;
}

inline std::string RunWrapped(const std::string& command) {
  std::string output;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return "cannot run " + command;
  std::array<char, 4096> buffer;
  while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
  const int status = pclose(pipe);
  return output + "\nexit status " + std::to_string(status);
}

// The command line that runs this test program's `filter` with the wrapper
// preloaded and `variables` ("NAME='value' ...") set.
inline std::string WrappedSelf(const std::string& wrapper, const std::string& variables,
                               const std::string& filter) {
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  return "env LD_PRELOAD='" + SanitizerRuntimes() + wrapper + "' " + variables + " '" + self +
         "' --gtest_filter=" + filter;
}

}  // namespace nss_wrapping
