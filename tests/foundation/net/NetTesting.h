#pragma once

// Peers for the network tests, all on 127.0.0.1: server scripts beside this
// file run by the system's python3 (TScriptServer), among them the recording
// SMTP server (smtp_recorder.py, with aiosmtpd), and a scripted server thread
// built on TAdvSocket.

#include "tests/TestData.h"
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/net/AdvSockets.h"
#include "platform/Processes.h"
#include "platform/Sockets.h"
#include "tests/foundation/support/FileTesting.h"

namespace net_testing {

// The port a socket is bound to.
inline uint16_t LocalPort(const TAdvInternet& socket) {
  uint32_t address = 0;
  uint16_t port = 0;
  if (platform::SocketLocalAddress(socket.Socket(), address, port) != 0) std::abort();
  return port;
}

inline std::string LoopbackAddress(uint16_t port) { return "127.0.0.1:" + std::to_string(port); }

// A socket listening on a port the system picked.
inline TRef<TAdvSocket> ListeningSocket(int32_t backlog = 5) {
  auto socket = MakeRef<TAdvSocket>();
  socket->SetBacklog(backlog);
  socket->Listen("0");
  return socket;
}

// A port that nothing listens on (it was just bound and released).
inline uint16_t ClosedPort() {
  auto socket = ListeningSocket();
  const uint16_t port = LocalPort(*socket);
  socket->Close();
  return port;
}

// The bytes up to and including the next LF.
inline std::string ReadLineOf(TAdvInternet& connection) {
  std::string line;
  char c = 0;
  do {
    connection.Read(&c, 1);
    line.push_back(c);
  } while (c != '\n');
  return line;
}

inline void WriteText(TAdvInternet& connection, const std::string& text) {
  connection.Write(text.data(), static_cast<int32_t>(text.size()));
}

// Accepts one connection on its own thread and runs a script on it; the
// connection is closed when the script ends. Join() (or the destructor)
// waits for the script and reports a failure inside it.
class TScriptedServer {
 public:
  using TScript = std::function<void(TAdvInternet& connection)>;

  explicit TScriptedServer(TScript script) : listener_(ListeningSocket()) {
    port_ = LocalPort(*listener_);
    thread_ = std::thread([this, script = std::move(script)] {
      try {
        if (!listener_->WaitForRead(10000)) throw std::runtime_error("no client came");
        TRef<TAdvTransport> accepted = listener_->Accept();
        auto* connection = static_cast<TAdvInternet*>(accepted.get());
        connection->SetTimeout(5000);
        script(*connection);
      } catch (const std::exception& e) {
        failure_ = e.what();
      }
    });
  }
  ~TScriptedServer() { Join(); }

  std::string Address() const { return LoopbackAddress(port_); }

  void Join() {
    if (!thread_.joinable()) return;
    thread_.join();
    EXPECT_EQ(failure_, "") << "the scripted server failed";
  }

 private:
  TRef<TAdvSocket> listener_;
  uint16_t port_ = 0;
  std::string failure_;
  std::thread thread_;
};

// A server script beside this header, run by the system's python3 for the
// life of the object. Its first argument is the folder `state`, in which it
// writes the port it listens on; `more` follow. Port() is 0 when no port was
// written within 20 seconds.
class TScriptServer {
 public:
  TScriptServer(const std::string& script_name, const support_testing::TTempFolder& state,
                const std::vector<std::string>& more = {}) {
    // From the tests folder CTest names, else from where this header was
    // compiled.
    const std::string script = (TestDataFolder() / "foundation/net" / script_name).string();
    std::vector<std::string> arguments = {script, state.Path()};
    arguments.insert(arguments.end(), more.begin(), more.end());
    if (platform::StartProcess("/usr/bin/python3", arguments, pid_) != 0) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      if (std::filesystem::exists(state / "port")) {
        port_ = static_cast<uint16_t>(std::stoi(support_testing::ReadWholeFile(state / "port")));
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  ~TScriptServer() {
    if (pid_ <= 0) return;
    platform::TerminateProcess(pid_);
    platform::ProcessStatus status;
    platform::WaitProcess(pid_, status);
  }
  TScriptServer(const TScriptServer&) = delete;
  TScriptServer& operator=(const TScriptServer&) = delete;

  uint16_t Port() const { return port_; }

 private:
  platform::ProcessHandle pid_ = -1;
  uint16_t port_ = 0;
};

// The recording SMTP server, started for the life of the object.
class TSmtpRecorder {
 public:
  // False when the server did not come up (python3-aiosmtpd missing?).
  bool Ready() const { return server_.Port() != 0; }
  std::string Address() const { return LoopbackAddress(server_.Port()); }

  // The stems ("001", "002" ...) of the messages received so far, in order.
  std::vector<std::string> Messages() const {
    std::vector<std::string> stems;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) {
      if (entry.path().extension() == ".envelope") stems.push_back(entry.path().stem().string());
    }
    std::sort(stems.begin(), stems.end());
    return stems;
  }
  std::string Envelope(const std::string& stem) const {
    return support_testing::ReadWholeFile(folder_ / (stem + ".envelope"));
  }
  std::string Data(const std::string& stem) const {
    return support_testing::ReadWholeFile(folder_ / (stem + ".data"));
  }

 private:
  support_testing::TTempFolder folder_;
  TScriptServer server_{"smtp_recorder.py", folder_};
};

}  // namespace net_testing
