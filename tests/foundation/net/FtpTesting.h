#pragma once

// The FTP server of the FTP client tests: ftp_server.py beside this file, run
// by the system's python3 with pyftpdlib on 127.0.0.1, serving a fresh
// folder to one user for the life of the object.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/Processes.h"
#include "tests/foundation/support/FileTesting.h"

namespace ftp_testing {

inline constexpr const char* kUser = "tally";
// Characters that must be percent-encoded in a location.
inline constexpr const char* kPassword = "p@ss:w rd#1";
inline constexpr const char* kEncodedPassword = "p%40ss%3Aw%20rd%231";

class TFtpServer {
 public:
  enum class TKind { kMachineListing, kPlainListing, kNoRestart, kSilent };

  explicit TFtpServer(TKind kind = TKind::kMachineListing) {
    const char* tests = std::getenv("TALLADOR_TEST_DATA");
    const std::string script =
        tests ? std::string(tests) + "/foundation/net/ftp_server.py"
              : (std::filesystem::path(__FILE__).parent_path() / "ftp_server.py").string();
    std::vector<std::string> arguments = {script, state_.Path()};
    if (kind == TKind::kSilent) {
      arguments.push_back("--silent");
    } else {
      arguments.insert(arguments.end(), {root_.Path(), kUser, kPassword});
      if (kind == TKind::kPlainListing) arguments.push_back("--no-mlsd");
      if (kind == TKind::kNoRestart) arguments.push_back("--no-rest");
    }
    if (platform::StartProcess("/usr/bin/python3", arguments, pid_) != 0) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      if (std::filesystem::exists(state_ / "port")) {
        port_ = static_cast<uint16_t>(std::stoi(support_testing::ReadWholeFile(state_ / "port")));
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  ~TFtpServer() {
    if (pid_ <= 0) return;
    platform::TerminateProcess(pid_);
    platform::ProcessStatus status;
    platform::WaitProcess(pid_, status);
  }
  TFtpServer(const TFtpServer&) = delete;
  TFtpServer& operator=(const TFtpServer&) = delete;

  // False when the server did not come up (python3-pyftpdlib missing?).
  bool Ready() const { return port_ != 0; }
  uint16_t Port() const { return port_; }
  // The folder served as "/".
  const support_testing::TTempFolder& Root() const { return root_; }

  // The location of a path on the server, with the user's credentials.
  std::string Location(std::string_view path = "",
                       std::string_view password = kEncodedPassword) const {
    return "ftp://" + std::string(kUser) + ":" + std::string(password) +
           "@127.0.0.1:" + std::to_string(port_) + "/" + std::string(path);
  }

 private:
  support_testing::TTempFolder state_;
  support_testing::TTempFolder root_;
  platform::ProcessId pid_ = -1;
  uint16_t port_ = 0;
};

// Bytes 0, 1, ... 250, 0, 1 ...: every offset of a file made of them shows.
inline std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i % 251);
  return bytes;
}

// Sets a file's modification time to a UTC instant.
inline void SetModifiedUtc(const std::string& path, int64_t unix_seconds) {
  const auto since_epoch = std::chrono::seconds(unix_seconds);
  const auto system_time = std::chrono::system_clock::time_point(since_epoch);
  std::filesystem::last_write_time(path, std::chrono::file_clock::from_sys(system_time));
}

}  // namespace ftp_testing
