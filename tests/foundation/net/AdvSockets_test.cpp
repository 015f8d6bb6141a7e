#include "foundation/net/AdvSockets.h"

#include <cerrno>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/support/AdvNetworks.h"
#include "platform/SystemErrors.h"
#include "tests/foundation/net/NetTesting.h"

namespace {

using net_testing::ClosedPort;
using net_testing::ListeningSocket;
using net_testing::LocalPort;
using net_testing::LoopbackAddress;

// "%s [%d]" of the system's text and the code.
std::string SystemText(int code) {
  return platform::ErrorText(code) + " [" + std::to_string(code) + "]";
}

TEST(AdvSockets, ConnectsAcceptsAndMovesBytesOverLoopback) {
  auto server = ListeningSocket();
  EXPECT_EQ(server->State(), TAdvInternet::kStateListening);
  EXPECT_TRUE(server->IsActive());

  auto client = MakeRef<TAdvSocket>();
  client->Connect(LoopbackAddress(LocalPort(*server)));
  EXPECT_EQ(client->State(), TAdvInternet::kStateConnected);

  TRef<TAdvTransport> accepted = server->Accept();
  ASSERT_TRUE(accepted);
  auto* connection = AdvCast<TAdvSocket>(accepted.get());
  ASSERT_NE(connection, nullptr) << "the accepted object is of the listener's class";
  EXPECT_EQ(connection->State(), TAdvInternet::kStateConnected);
  EXPECT_TRUE(connection->Blocking());

  std::string name;
  connection->GetRemoteName(name);
  EXPECT_EQ(name, "127.0.0.1");
  EXPECT_EQ(connection->GetRemoteAddress(), client->GetLocalAddress());
  EXPECT_EQ(IPToString(NetToHostLong(client->GetRemoteAddress())), "127.0.0.1");

  EXPECT_EQ(connection->Readable(), 0);
  client->Write("hello, world", 12);
  ASSERT_TRUE(connection->WaitForRead(5000));
  EXPECT_EQ(connection->Readable(), TAdvInternet::kUnlimited);
  EXPECT_EQ(connection->Pending(), 12);
  char buffer[12];
  connection->Read(buffer, 12);
  EXPECT_EQ(std::string(buffer, 12), "hello, world");

  client->Close();
  EXPECT_EQ(client->State(), TAdvInternet::kStateNone);
  EXPECT_EQ(client->Socket(), platform::kInvalidSocket);
  try {
    connection->Read(buffer, 1);
    FAIL() << "a read after the peer closed must fail";
  } catch (const EAdvInternet& e) {
    EXPECT_EQ(e.MethodName(), "Read");
    EXPECT_EQ(e.Reason(), "Disconnection detected");
  }
}

TEST(AdvSockets, RefusesCallsInTheWrongState) {
  auto listening = ListeningSocket();
  auto made = MakeRef<TAdvSocket>();
  made->SetBlocking(true);  // makes the socket: state 1
  ASSERT_EQ(made->State(), TAdvInternet::kStateMade);
  auto none = MakeRef<TAdvSocket>();

  struct Case {
    const char* name;
    std::function<void()> call;
    const char* method;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"connect while listening", [&] { listening->Connect("127.0.0.1:1"); }, "Connect",
       "Cannot connect using an open socket"},
      {"listen while listening", [&] { listening->Listen("0"); }, "Listen",
       "Cannot listen on an open socket"},
      {"accept on a made socket", [&] { made->Accept(); }, "Accept",
       "Can only accept connections on a listening socket"},
      {"wait on a made socket", [&] { made->WaitForRead(0); }, "Select",
       "Can only select on open sockets"},
      {"wait without a socket", [&] { none->WaitForWrite(0); }, "Select",
       "Can only select on open sockets"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.call();
      ADD_FAILURE() << "no error";
    } catch (const EAdvInternet& e) {
      EXPECT_EQ(e.MethodName(), c.method);
      EXPECT_EQ(e.Reason(), c.reason);
      EXPECT_EQ(e.ErrorCode(), 0);
    }
  }
  EXPECT_EQ(listening->State(), TAdvInternet::kStateListening) << "refusals close nothing";
}

TEST(AdvSockets, FailedConnectsRaiseAndClose) {
  const uint16_t closed = ClosedPort();
  struct Case {
    std::string address;
    std::string method;
    std::string reason;  // a fragment of it
  };
  const std::vector<Case> cases = {
      {"127.0.0.1", "Connect", "Unable to connect with address '127.0.0.1'"},
      // Cut to 16 bits, 70000 would have reached port 4464.
      {"127.0.0.1:70000", "Connect", "Unable to connect with address '127.0.0.1:70000'"},
      {"mail.example.invalid:25", "Connect-resolve",
       "Unable to resolve host 'mail.example.invalid'"},
      {LoopbackAddress(closed), "Connect-connect", SystemText(ECONNREFUSED)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    auto socket = MakeRef<TAdvSocket>();
    try {
      socket->Connect(c.address);
      ADD_FAILURE() << "connected";
    } catch (const EAdvInternet& e) {
      EXPECT_EQ(e.MethodName(), c.method);
      EXPECT_NE(e.Reason().find(c.reason), std::string::npos) << e.Reason();
    }
    EXPECT_EQ(socket->State(), TAdvInternet::kStateNone);
  }
}

// A connect, a read and a write that the peer never completes each fail after
// the time-out with the system's time-out error.
TEST(AdvSockets, TimesOutOnASilentPeer) {
  using Clock = std::chrono::steady_clock;
  auto server = ListeningSocket(1);
  const std::string address = LoopbackAddress(LocalPort(*server));
  auto reader = MakeRef<TAdvSocket>();
  reader->Connect(address);
  reader->SetTimeout(200);
  auto writer = MakeRef<TAdvSocket>();
  writer->SetTimeout(200);
  writer->Connect(address);  // waits in the listener's queue, never read
  std::vector<TRef<TAdvSocket>> queued;

  const std::string big(64 << 20, 'x');
  struct Case {
    const char* name;
    std::function<void()> call;
    const char* method;
  };
  const std::vector<Case> cases = {
      {"read",
       [&] {
         char c;
         reader->Read(&c, 1);
       },
       "Read-recv"},
      {"write", [&] { writer->Write(big.data(), static_cast<int32_t>(big.size())); }, "Write-send"},
      {"connect to a full queue",
       [&] {
         // Queue connections until the listener drops the next one's request.
         for (int i = 0; i < 16; ++i) {
           auto socket = MakeRef<TAdvSocket>();
           socket->SetTimeout(200);
           socket->Connect(address);
           queued.push_back(socket);
         }
       },
       "Connect-connect"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto start = Clock::now();
    try {
      c.call();
      ADD_FAILURE() << "no time-out";
    } catch (const EAdvInternet& e) {
      EXPECT_EQ(e.MethodName(), c.method);
      EXPECT_EQ(e.ErrorCode(), ETIMEDOUT);
      EXPECT_EQ(e.Reason(), SystemText(ETIMEDOUT));
    }
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
  }
}

TEST(AdvSockets, ConnectsAndAcceptsWithoutBlocking) {
  auto server = ListeningSocket();
  server->SetBlocking(false);
  EXPECT_FALSE(server->Accept()) << "no connection waits";

  auto client = MakeRef<TAdvSocket>();
  client->SetBlocking(false);
  client->Connect(LoopbackAddress(LocalPort(*server)));
  ASSERT_TRUE(client->State() == TAdvInternet::kStateConnecting ||
              client->State() == TAdvInternet::kStateConnected);
  if (client->State() == TAdvInternet::kStateConnecting) client->Connect("");
  EXPECT_EQ(client->State(), TAdvInternet::kStateConnected);

  ASSERT_TRUE(server->WaitForRead(5000));
  TRef<TAdvTransport> accepted = server->Accept();
  ASSERT_TRUE(accepted);
  auto* connection = static_cast<TAdvSocket*>(accepted.get());
  EXPECT_TRUE(connection->Blocking()) << "accepted connections are set blocking";

  char c = 0;
  int32_t count = 0;
  client->Receive(&c, 1, count);
  EXPECT_EQ(count, -1) << "nothing to read yet";
  connection->Write("z", 1);
  client->Read(&c, 1);  // waits for the byte
  EXPECT_EQ(c, 'z');
}

TEST(AdvSockets, NonBlockingConnectToAClosedPortFails) {
  auto client = MakeRef<TAdvSocket>();
  client->SetBlocking(false);
  try {
    client->Connect(LoopbackAddress(ClosedPort()));
    if (client->State() == TAdvInternet::kStateConnecting) client->Connect("");
    ADD_FAILURE() << "connected";
  } catch (const EAdvInternet& e) {
    // Refused at once, or found out while waiting.
    EXPECT_TRUE(e.MethodName() == "Connect-connect" || e.MethodName() == "WaitForWrite")
        << e.MethodName();
  }
  EXPECT_EQ(client->State(), TAdvInternet::kStateNone);
}

}  // namespace
