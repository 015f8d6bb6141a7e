#pragma once

// The FTP server of the FTP client tests: ftp_server.py beside this file, run
// by the system's python3 with pyftpdlib on 127.0.0.1, serving a fresh
// folder to one user for the life of the object; and what those tests share.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/objects/AdvExceptions.h"
#include "tests/foundation/net/NetTesting.h"
#include "tests/foundation/support/FileTesting.h"

namespace ftp_testing {

inline constexpr const char* kUser = "tally";
// Characters that must be percent-encoded in a location.
inline constexpr const char* kPassword = "p@ss:w rd#1";
inline constexpr const char* kEncodedPassword = "p%40ss%3Aw%20rd%231";

class TFtpServer {
 public:
  enum class TKind { kMachineListing, kPlainListing, kNoRestart, kSilent };

  explicit TFtpServer(TKind kind = TKind::kMachineListing)
      : server_("ftp_server.py", state_, ArgumentsFor(kind, root_.Path())) {}

  // False when the server did not come up (python3-pyftpdlib missing?).
  bool Ready() const { return server_.Port() != 0; }
  uint16_t Port() const { return server_.Port(); }
  // The folder served as "/".
  const support_testing::TTempFolder& Root() const { return root_; }

  // The location of a path on the server, with the user's credentials.
  std::string Location(std::string_view path = "",
                       std::string_view password = kEncodedPassword) const {
    return "ftp://" + std::string(kUser) + ":" + std::string(password) +
           "@127.0.0.1:" + std::to_string(Port()) + "/" + std::string(path);
  }

 private:
  // The script's arguments after its state folder.
  static std::vector<std::string> ArgumentsFor(TKind kind, const std::string& root) {
    if (kind == TKind::kSilent) return {"--silent"};
    std::vector<std::string> arguments = {root, kUser, kPassword};
    if (kind == TKind::kPlainListing) arguments.push_back("--no-mlsd");
    if (kind == TKind::kNoRestart) arguments.push_back("--no-rest");
    return arguments;
  }

  support_testing::TTempFolder state_;
  support_testing::TTempFolder root_;
  net_testing::TScriptServer server_;
};

// Bytes 0, 1, ... 250, 0, 1 ...: every offset of a file made of them shows.
inline std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i % 251);
  return bytes;
}

// The text of the exception that `action` raises.
template <class Action>
std::string FailureOf(Action&& action) {
  try {
    action();
  } catch (const EAdvanced& e) {
    return e.Message();
  }
  ADD_FAILURE() << "nothing was raised";
  return {};
}

// Sets a file's modification time to a UTC instant.
inline void SetModifiedUtc(const std::string& path, int64_t unix_seconds) {
  const auto since_epoch = std::chrono::seconds(unix_seconds);
  const auto system_time = std::chrono::system_clock::time_point(since_epoch);
  std::filesystem::last_write_time(path, std::chrono::file_clock::from_sys(system_time));
}

}  // namespace ftp_testing
