// A socket coming up while another thread connects to its path: the path
// never names a socket that refuses, as peers take such a socket for one
// left by an ended process and remove it.

#include "platform/LocalSockets.h"

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

TEST(LocalSocketThreads, APathIsNeverRefusedWhileItsSocketStartsListening) {
  const fs::path folder = fs::temp_directory_path() / ("local-sockets-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const std::string path = (folder / "starting.sock").string();
  std::atomic<bool> done{false};
  std::atomic<int> refused{0};
  std::atomic<int> connected{0};
  std::thread peer([&] {
    while (!done) {
      platform::SocketHandle connection = platform::kInvalidSocket;
      const int code = platform::ConnectLocal(path, 1000, connection);
      if (code == 0) {
        ++connected;
        platform::CloseSocket(connection);
      } else if (code == ECONNREFUSED) {
        ++refused;
      }
    }
  });
  // Each socket is gone from the folder but still listening until the peer
  // has stopped: a peer that found the path just before its removal would
  // otherwise be refused by a socket closed since, which is not the start
  // this test looks at.
  std::vector<platform::SocketHandle> listeners;
  for (int round = 0; round < 400; ++round) {
    platform::SocketHandle listener = platform::kInvalidSocket;
    ASSERT_EQ(platform::ListenLocal(path, 64, listener), 0);
    listeners.push_back(listener);
    ASSERT_EQ(platform::RemoveLocalSocket(path), 0);
  }
  done = true;
  peer.join();
  for (platform::SocketHandle listener : listeners) platform::CloseSocket(listener);
  EXPECT_EQ(refused.load(), 0) << "after " << connected.load() << " connections";
  std::error_code error;
  EXPECT_TRUE(fs::is_empty(folder, error)) << "no socket left under another name";
  fs::remove_all(folder, error);
}

TEST(LocalSocketThreads, ASecondSocketOfTheSamePathIsRefusedAsInUse) {
  const fs::path folder = fs::temp_directory_path() / ("local-sockets-in-use-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const std::string path = (folder / "one.sock").string();
  platform::SocketHandle first = platform::kInvalidSocket;
  ASSERT_EQ(platform::ListenLocal(path, 4, first), 0);
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  platform::SocketHandle second = platform::kInvalidSocket;
  EXPECT_EQ(platform::ListenLocal(path, 4, second), EADDRINUSE);
  EXPECT_EQ(second, platform::kInvalidSocket);
  platform::CloseSocket(first);
  platform::RemoveLocalSocket(path);
  std::error_code error;
  EXPECT_TRUE(fs::is_empty(folder, error));
  fs::remove_all(folder, error);
}

}  // namespace
