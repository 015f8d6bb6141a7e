#pragma once

// What the app benchmarks share: a private folder for a run, a generated log
// written to it, and the process's memory as /proc tells it.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "bench/app/LogGenerators.h"

namespace import_benches {

// A private folder for the run, removed at the end.
class TBenchFolder {
 public:
  TBenchFolder() {
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path() / ("tallador-imports-" + std::to_string(seed()));
    std::filesystem::create_directories(path_);
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
  }
  ~TBenchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TBenchFolder(const TBenchFolder&) = delete;
  TBenchFolder& operator=(const TBenchFolder&) = delete;

  std::string Sub(const std::string& name) const {
    const std::filesystem::path sub = path_ / name;
    std::filesystem::create_directories(sub);
    std::filesystem::permissions(sub, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    return sub.string();
  }

 private:
  std::filesystem::path path_;
};

// The log of `lines` lines; with `repeat_every` above 0 the texts of its
// lines repeat from that line on (the times go on).
inline std::string WriteLog(const std::string& folder, log_generators::TLogKind kind, int64_t lines,
                            int64_t repeat_every = 0) {
  using log_generators::TLogKind;
  const std::string path =
      folder + (kind == TLogKind::ApacheCombined ? "/access.log" : "/squid.log");
  std::ofstream out(path, std::ios::binary);
  auto writer = std::make_unique<log_generators::TLogWriter>(kind);
  std::string block;
  for (int64_t i = 0; i < lines; ++i) {
    if (repeat_every > 0 && i > 0 && i % repeat_every == 0)
      writer = std::make_unique<log_generators::TLogWriter>(kind);
    writer->AppendLine(block, i, lines);
    if (block.size() > (1 << 20)) {
      out << block;
      block.clear();
    }
  }
  out << block;
  return path;
}

// A size line of /proc/self/status ("VmHWM", the peak resident memory;
// "VmRSS", the current) in bytes.
inline int64_t StatusBytes(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key + ":", 0) == 0) return std::stoll(line.substr(key.size() + 1)) * 1024;
  }
  return 0;
}
inline int64_t PeakMemory() { return StatusBytes("VmHWM"); }
inline int64_t CurrentMemory() { return StatusBytes("VmRSS"); }
// The peak starts again from the current size.
inline void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace import_benches
