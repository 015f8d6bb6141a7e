#pragma once

// IPv4 stream sockets. Every function answers 0 on success or the errno of
// the failure (kSocketWouldBlock when a non-blocking socket would have to
// wait, kSocketTimedOut when a time-out ran out), so that callers build their
// error text from the code (ErrorText) without reading errno. Addresses are
// in network order: the first dotted part in the first byte in memory. Ports
// are in host order. Sockets are made close-on-exec; writes never raise
// SIGPIPE (a closed peer gives EPIPE). A socket is used by one thread at a
// time.

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

using SocketHandle = int;
inline constexpr SocketHandle kInvalidSocket = -1;

// The codes of a wait that would block and of a time-out that ran out.
extern const int kSocketWouldBlock;
extern const int kSocketTimedOut;

// A socket of the family, type and protocol given by their numbers (2 IPv4,
// 1 stream, 6 TCP). The socket starts in blocking mode.
int MakeSocket(int family, int type, int protocol, SocketHandle& handle);
int CloseSocket(SocketHandle handle);
// Sets or clears the non-blocking mode.
int SetSocketBlocking(SocketHandle handle, bool blocking);

// The first IPv4 address of a host: dotted text (also the short forms
// "127.1") or a name looked up by the name service. On failure answers the
// resolver's code (never 0) and its text in `error_text`.
int ResolveHostIPv4(const std::string& host, uint32_t& address, std::string& error_text);

// Connects to address:port. A non-blocking socket answers kSocketWouldBlock
// while the connection is under way. A blocking socket waits at most
// `timeout_ms` milliseconds (kSocketTimedOut after that; a negative time-out
// waits without limit) and stays blocking.
int ConnectIPv4(SocketHandle handle, uint32_t address, uint16_t port, int timeout_ms);

// Binds to every local address at the port (0: one the system picks).
int BindIPv4Any(SocketHandle handle, uint16_t port);
// Binds to the loopback address 127.0.0.1 only, at the port (0: one the
// system picks), so that no other host can connect.
int BindIPv4Loopback(SocketHandle handle, uint16_t port);
int ListenSocket(SocketHandle handle, int backlog);
// The next connection waiting (blocking, or kSocketWouldBlock when none waits
// on a non-blocking socket). The new socket is blocking and close-on-exec.
int AcceptSocket(SocketHandle handle, SocketHandle& accepted);

// Waits at most `timeout_ms` (negative: without limit) until the socket can
// be read (or written, when `for_write`). `ready` tells whether it can;
// `failed` whether the socket reports an error or a broken connection.
int WaitSocket(SocketHandle handle, bool for_write, int timeout_ms, bool& ready, bool& failed);
// The socket's pending error (SO_ERROR), which is then cleared.
int SocketPendingError(SocketHandle handle, int& error);
// Bytes received and not yet read.
int SocketPendingBytes(SocketHandle handle, int32_t& count);

// One receive or send of at most `size` bytes. With `timeout_ms` >= 0 the
// socket is first waited on for that long (kSocketTimedOut when it stays
// unready); with a negative time-out the call acts as the socket's mode
// says. `count` is the bytes moved; a receive of 0 bytes means that the peer
// closed the connection.
int ReceiveSome(SocketHandle handle, void* buffer, std::size_t size, int timeout_ms,
                std::size_t& count);
int SendSome(SocketHandle handle, const void* buffer, std::size_t size, int timeout_ms,
             std::size_t& count);

// The socket's own address and port, and its peer's.
int SocketLocalAddress(SocketHandle handle, uint32_t& address, uint16_t& port);
int SocketPeerAddress(SocketHandle handle, uint32_t& address, uint16_t& port);

}  // namespace platform
