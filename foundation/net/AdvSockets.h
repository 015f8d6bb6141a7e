#pragma once

// TAdvSocket: the TCP stream socket (IPv4) that connects to servers and
// listens for clients.

#include <cstdint>
#include <string>

#include "foundation/net/AdvInternets.h"

class TAdvSocket : public TAdvInternet {
  ADV_CLASS(TAdvSocket, TAdvInternet)

  TAdvSocket() = default;

  // The queue length of a listening socket; 5 by default.
  int32_t Backlog() const { return backlog_; }
  void SetBacklog(int32_t value) { backlog_ = value; }

  // Binds (TAdvInternet::Listen), then listens with Backlog. A failure closes
  // the socket.
  void Listen(const std::string& port) override;

  // The socket's own IPv4 address in network order (making the socket when
  // there is none).
  uint32_t GetLocalAddress();
  // The peer's IPv4 address in network order when connected, else 0.
  uint32_t GetRemoteAddress() const;

 protected:
  ~TAdvSocket() override = default;

 private:
  int32_t backlog_ = 5;
};
