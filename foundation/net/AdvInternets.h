#pragma once

// TAdvInternet: a transport on an IPv4 socket of the system.
//
// States: 0 no socket, 1 socket made and not connected, 2 connected,
// 3 listening, 4 connecting (a non-blocking connect is under way). Close
// returns to 0.
//
// Failures of system calls raise EAdvInternet whose ErrorCode is the system's
// error code and whose message is "%s [%d]": the system's text for the code
// and the code; the method text names the step ("Connect-connect",
// "Read-recv", ...). Other failures go through Error: EAdvInternet with code
// 0 here, the own exception of a descendant that declares one.
//
// Time-outs: every connect, receive and send of a blocking socket waits at
// most Timeout milliseconds, then fails with the system's time-out error
// (so a stalled peer never hangs the caller). Non-blocking sockets never
// wait in Receive and Send; Read and Write wait for readiness up to Timeout.
//
// Stopping: with a stop check set, a blocking socket waits to connect,
// receive or send in slices of kStopCheckSlice milliseconds and asks the
// check between them; a true answer ends the wait with "Stopped" (the
// operation's method, code 0). Name look-ups are not sliced.
//
// An object is used by one thread at a time; the stop check runs on that
// thread and may read what another sets (an atomic flag).

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/net/AdvTransports.h"
#include "platform/Sockets.h"

class TAdvInternet : public TAdvTransport {
  ADV_CLASS(TAdvInternet, TAdvTransport)
  ADV_RAISES(EAdvInternet)

  static constexpr uint8_t kStateNone = 0;
  static constexpr uint8_t kStateMade = 1;
  static constexpr uint8_t kStateConnected = 2;
  static constexpr uint8_t kStateListening = 3;
  static constexpr uint8_t kStateConnecting = 4;

  static constexpr int32_t kDefaultTimeout = 120000;
  // What Readable and Writeable answer for "as many as you like".
  static constexpr int64_t kUnlimited = 2147483647;

  TAdvInternet() = default;

  platform::SocketHandle Socket() const { return socket_; }
  uint8_t State() const { return state_; }
  bool Blocking() const { return blocking_; }
  // Milliseconds that a connect, receive or send may wait.
  int32_t Timeout() const { return timeout_; }
  void SetTimeout(int32_t milliseconds) { timeout_ = milliseconds; }
  // True when the waits should end; none: they end by themselves.
  using TStopCheck = std::function<bool()>;
  void SetStopCheck(TStopCheck check) { stop_check_ = std::move(check); }
  static constexpr int32_t kStopCheckSlice = 100;

  // Stream operations: Read repeats Receive until `count` bytes came (a
  // receive of 0 bytes: "Read" "Disconnection detected"); Write repeats Send
  // likewise ("Write" "Disconnection detected").
  void Read(void* buffer, int32_t count) override;
  void Write(const void* buffer, int32_t count) override;
  // kUnlimited when WaitForRead(0) finds data, else 0.
  int64_t Readable() const override;
  int64_t Writeable() const override { return kUnlimited; }

  // Address "host:port": the host as dotted IPv4 text or a name (its first
  // IPv4 address; a name that does not resolve is an error). State 0 makes
  // the socket first, state 1 connects (state 2, or 4 when a non-blocking
  // connect is under way), state 4 waits until the connection is made; any
  // other state: "Cannot connect using an open socket". A failed connect
  // closes the socket.
  void Connect(const std::string& address) override;
  // Binds to every local address at the port (state 0 makes the socket
  // first; states other than 0 and 1: "Cannot listen on an open socket");
  // state 3. A failure closes the socket.
  void Listen(const std::string& port) override;
  void Close() override;
  // State 3 only. The next connection as a new blocking object of this
  // object's class in state 2; none when a non-blocking socket has none.
  TRef<TAdvTransport> Accept() override;
  // State above 1.
  bool IsActive() const override { return state_ > kStateMade; }
  // The peer's dotted address when connected, else empty.
  void GetRemoteName(std::string& name) const override;

  // Raises the error of a platform call's answer (0 or a system code) unless
  // it is 0 or the would-block code.
  void Check(const std::string& method, int result) const;
  // Raises EAdvInternet "%s [%d]" for the code.
  [[noreturn]] void RaiseError(const std::string& method, int code) const;

  virtual int GetFamily() const { return 2; }      // IPv4
  virtual int GetSocketType() const { return 1; }  // stream
  virtual int GetProtocol() const { return 6; }    // TCP

  // Waits up to `milliseconds` (negative: without limit) until the socket can
  // be read or written. States 2, 3 and 4 only, else "Select" "Can only
  // select on open sockets". WaitForWrite in state 4 raises "WaitForWrite"
  // "Unable to connect." when the connection failed.
  bool WaitForRead(int32_t milliseconds) const;
  bool WaitForWrite(int32_t milliseconds) const;
  // Bytes received and not yet read.
  int32_t Pending() const;
  // One receive or send. `count` is the bytes moved, 0 when the peer closed
  // the connection (receive), -1 when a non-blocking socket would block.
  void Receive(void* buffer, int32_t size, int32_t& count);
  void Send(const void* buffer, int32_t size, int32_t& count);
  // State 0 makes the socket first.
  void SetBlocking(bool value);

 protected:
  ~TAdvInternet() override;

  // A socket of the class's family, type and protocol; state 1, blocking.
  void MakeSocket();
  // Takes over an accepted socket: state 2.
  void Adopt(platform::SocketHandle handle);

 private:
  void ConnectMade(const std::string& address);
  void FinishConnect();
  bool Wait(bool for_write, int32_t milliseconds) const;
  // A blocking socket with a stop check: waits up to Timeout in slices until
  // it is ready (or broken, which the call that follows reports), raising
  // "Stopped" or the time-out under `method`.
  void AwaitReadyOrStop(bool for_write, const std::string& method);

  platform::SocketHandle socket_ = platform::kInvalidSocket;
  uint8_t state_ = kStateNone;
  bool blocking_ = true;
  int32_t timeout_ = kDefaultTimeout;
  TStopCheck stop_check_;
};
