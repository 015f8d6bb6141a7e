/*
 * Drives one IPv4 stream socket through a small state machine and turns the platform's result
 * codes into exceptions. Connect and Listen make the socket on demand, and state_ then decides
 * what later calls may do. Read and Write loop over Receive and Send, which make one system call
 * each and answer -1 where a non-blocking socket would have to wait. Waits take their limit from
 * timeout_; on a blocking socket with a stop check, AwaitReadyOrStop does the waiting around the
 * system call.
 */
#include "foundation/net/AdvInternets.h"

#include <algorithm>
#include <cstddef>

#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvFormats.h"
#include "foundation/support/AdvNetworks.h"
#include "platform/SystemErrors.h"

// Close is virtual, but from a destructor this class's version runs, so an override in a
// descendant is not reached here.
TAdvInternet::~TAdvInternet() { Close(); }

void TAdvInternet::Check(const std::string& method, int result) const {
  // Would-block passes because it is an answer, not a failure; callers that can meet it test the
  // result again after Check.
  if (result != 0 && result != platform::kSocketWouldBlock) RaiseError(method, result);
}

void TAdvInternet::RaiseError(const std::string& method, int code) const {
  throw EAdvInternet(this, method, Format("%s [%d]", {platform::ErrorText(code), code}), code);
}

void TAdvInternet::MakeSocket() {
  platform::SocketHandle handle = platform::kInvalidSocket;
  Check("Make-socket", platform::MakeSocket(GetFamily(), GetSocketType(), GetProtocol(), handle));
  // The fields change only after Check, so a failed call leaves the object as it was.
  socket_ = handle;
  state_ = kStateMade;
  blocking_ = true;
}

void TAdvInternet::Adopt(platform::SocketHandle handle) {
  Close();
  socket_ = handle;
  state_ = kStateConnected;
  blocking_ = true;
}

void TAdvInternet::Close() {
  if (socket_ != platform::kInvalidSocket) platform::CloseSocket(socket_);
  // Resetting handle and state makes a second Close do nothing; timeout_, blocking_ and the stop
  // check keep their values.
  socket_ = platform::kInvalidSocket;
  state_ = kStateNone;
}

// --- Connecting and listening ---------------------------------------------------

void TAdvInternet::Connect(const std::string& address) {
  if (state_ == kStateNone) MakeSocket();
  try {
    if (state_ == kStateMade) {
      ConnectMade(address);
    } else if (state_ == kStateConnecting) {
      FinishConnect();
    } else {
      Error("Connect", "Cannot connect using an open socket");
    }
  } catch (...) {
    // Only an unfinished connection is closed. The wrong-state error leaves a connected or
    // listening socket open, and after a close the next Connect makes a new one.
    if (state_ == kStateMade || state_ == kStateConnecting) Close();
    throw;
  }
}

void TAdvInternet::ConnectMade(const std::string& address) {
  const std::size_t colon = address.find(':');
  if (colon == std::string::npos) {
    Error("Connect", Format("Unable to connect with address '%s'", {address}));
  }
  const std::string host = address.substr(0, colon);
  const int32_t number = StringToInteger(std::string_view(address).substr(colon + 1));
  // A port out of range would be cut to another one and reach the wrong service.
  if (number < 0 || number > 65535) {
    Error("Connect", Format("Unable to connect with address '%s'", {address}));
  }
  const auto port = static_cast<uint16_t>(number);
  uint32_t ip = 0;
  std::string resolver_text;
  if (const int code = platform::ResolveHostIPv4(host, ip, resolver_text)) {
    // A name that does not resolve is never taken as 0.0.0.0, which would
    // reach this very host.
    throw EAdvInternet(this, "Connect-resolve",
                       Format("Unable to resolve host '%s': %s [%d]", {host, resolver_text, code}),
                       code);
  }
  const bool stoppable = blocking_ && stop_check_;
  // A stoppable connect starts without waiting and is waited for in slices.
  int32_t wait = blocking_ ? timeout_ : -1;
  if (stoppable) wait = 0;
  const int result = platform::ConnectIPv4(socket_, ip, port, wait);
  // With a wait of 0, the time-out answer means only that the connect is still under way;
  // AwaitReadyOrStop applies the real limit.
  if (stoppable && result == platform::kSocketTimedOut) {
    // Set before waiting, because this state sends AwaitReadyOrStop through Wait, which tells a
    // failed connection from a finished one.
    state_ = kStateConnecting;
    AwaitReadyOrStop(true, "Connect-connect");
    state_ = kStateConnected;
    return;
  }
  if (result == platform::kSocketWouldBlock) {
    state_ = kStateConnecting;
    return;
  }
  Check("Connect-connect", result);
  state_ = kStateConnected;
}

void TAdvInternet::FinishConnect() {
  // Wait raises when the connection failed, so false here means only that the time ran out.
  if (!WaitForWrite(timeout_)) RaiseError("Connect-connect", platform::kSocketTimedOut);
  state_ = kStateConnected;
}

void TAdvInternet::Listen(const std::string& port) {
  if (state_ == kStateNone) MakeSocket();
  // Stands outside the try block, so a wrong call does not close a working connection or listener.
  if (state_ != kStateMade) Error("Listen", "Cannot listen on an open socket");
  try {
    const int32_t number = StringToInteger(port);
    if (number < 0 || number > 65535) Error("Listen", Format("Invalid port '%s'", {port}));
    Check("Listen-bind", platform::BindIPv4Any(socket_, static_cast<uint16_t>(number)));
    state_ = kStateListening;
  } catch (...) {
    Close();
    throw;
  }
}

TRef<TAdvTransport> TAdvInternet::Accept() {
  if (state_ != kStateListening) {
    Error("Accept", "Can only accept connections on a listening socket");
  }
  platform::SocketHandle accepted = platform::kInvalidSocket;
  const int result = platform::AcceptSocket(socket_, accepted);
  Check("Accept-accept", result);
  if (result != 0) return nullptr;
  // The new object owns the socket from here on, also when SetBlocking fails.
  TRef<TAdvInternet> connection(static_cast<TAdvInternet*>(ClassType().CreateInstance()));
  connection->Adopt(accepted);
  // The new object has its own timeout_ and stop check; neither is copied from the listener here.
  connection->SetBlocking(true);
  return connection;
}

void TAdvInternet::GetRemoteName(std::string& name) const {
  name.clear();
  if (state_ != kStateConnected) return;
  uint32_t address = 0;
  uint16_t port = 0;
  Check("GetRemoteName-getpeername", platform::SocketPeerAddress(socket_, address, port));
  name = IPToString(NetToHostLong(address));
}

// --- Waiting and moving bytes -----------------------------------------------------

bool TAdvInternet::Wait(bool for_write, int32_t milliseconds) const {
  if (state_ != kStateConnected && state_ != kStateListening && state_ != kStateConnecting) {
    Error("Select", "Can only select on open sockets");
  }
  bool ready = false;
  bool failed = false;
  Check("Select-select", platform::WaitSocket(socket_, for_write, milliseconds, ready, failed));
  if (for_write && state_ == kStateConnecting) {
    int pending = 0;
    // A failed connect can also make the socket writable, so readiness alone proves nothing and
    // the pending error is read too.
    if (ready || failed) Check("Select-select", platform::SocketPendingError(socket_, pending));
    if (failed || pending != 0) Error("WaitForWrite", "Unable to connect.");
  }
  return ready;
}

void TAdvInternet::AwaitReadyOrStop(bool for_write, const std::string& method) {
  // Counts the slices asked for, not clock time. With timeout_ 250 the waits are 100, 100 and 50
  // ms; then waited is 250 and the time-out is raised. The stop check is asked before each slice,
  // so a stop is noticed after about 100 ms at most. A negative timeout_ skips the limit and
  // leaves only the stop check to end the wait.
  int64_t waited = 0;
  for (;;) {
    if (stop_check_()) Error(method, "Stopped");
    int32_t slice = kStopCheckSlice;
    if (timeout_ >= 0) {
      if (waited >= timeout_) RaiseError(method, platform::kSocketTimedOut);
      slice = static_cast<int32_t>(std::min<int64_t>(slice, timeout_ - waited));
    }
    if (state_ == kStateConnecting) {
      if (Wait(true, slice)) return;  // raises when the connection failed
    } else {
      bool ready = false;
      bool failed = false;
      Check(method, platform::WaitSocket(socket_, for_write, slice, ready, failed));
      if (ready || failed) return;
    }
    waited += slice;
  }
}

bool TAdvInternet::WaitForRead(int32_t milliseconds) const { return Wait(false, milliseconds); }

bool TAdvInternet::WaitForWrite(int32_t milliseconds) const { return Wait(true, milliseconds); }

int32_t TAdvInternet::Pending() const {
  int32_t count = 0;
  Check("Pending-ioctlsocket", platform::SocketPendingBytes(socket_, count));
  return count;
}

void TAdvInternet::Receive(void* buffer, int32_t size, int32_t& count) {
  if (blocking_ && stop_check_) AwaitReadyOrStop(false, "Read-recv");
  std::size_t moved = 0;
  const int result = platform::ReceiveSome(socket_, buffer, static_cast<std::size_t>(size),
                                           blocking_ ? timeout_ : -1, moved);
  Check("Read-recv", result);
  // The -1 keeps "nothing yet" apart from 0, which Read takes as the peer's close.
  count = result == platform::kSocketWouldBlock ? -1 : static_cast<int32_t>(moved);
}

void TAdvInternet::Send(const void* buffer, int32_t size, int32_t& count) {
  if (blocking_ && stop_check_) AwaitReadyOrStop(true, "Write-send");
  std::size_t moved = 0;
  const int result = platform::SendSome(socket_, buffer, static_cast<std::size_t>(size),
                                        blocking_ ? timeout_ : -1, moved);
  Check("Write-send", result);
  count = result == platform::kSocketWouldBlock ? -1 : static_cast<int32_t>(moved);
}

void TAdvInternet::SetBlocking(bool value) {
  if (state_ == kStateNone) MakeSocket();
  Check("SetBlocking-ioctlsocket", platform::SetSocketBlocking(socket_, value));
  blocking_ = value;
}

void TAdvInternet::Read(void* buffer, int32_t count) {
  auto* bytes = static_cast<char*>(buffer);
  // timeout_ bounds each wait, not the whole Read: at 120000 ms, a peer sending one byte every 100
  // seconds keeps the loop going until count is reached.
  while (count > 0) {
    int32_t received = 0;
    Receive(bytes, count, received);
    if (received == 0) Error("Read", "Disconnection detected");
    if (received < 0) {
      if (!WaitForRead(timeout_)) RaiseError("Read-recv", platform::kSocketTimedOut);
      continue;
    }
    bytes += received;
    count -= received;
  }
}

void TAdvInternet::Write(const void* buffer, int32_t count) {
  const auto* bytes = static_cast<const char*>(buffer);
  // Send may take only part of the data: if 600 of 1000 bytes go out, the next pass starts at byte
  // 600 with 400 left. A count of 0 never touches the socket.
  while (count > 0) {
    int32_t sent = 0;
    Send(bytes, count, sent);
    if (sent == 0) Error("Write", "Disconnection detected");
    if (sent < 0) {
      if (!WaitForWrite(timeout_)) RaiseError("Write-send", platform::kSocketTimedOut);
      continue;
    }
    bytes += sent;
    count -= sent;
  }
}

// A wait of 0 only polls. A close by the peer also makes a socket readable, so kUnlimited does not
// promise that a byte will come.
int64_t TAdvInternet::Readable() const { return WaitForRead(0) ? kUnlimited : 0; }
