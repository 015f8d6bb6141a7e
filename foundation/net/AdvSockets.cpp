#include "foundation/net/AdvSockets.h"

void TAdvSocket::Listen(const std::string& port) {
  inherited::Listen(port);
  try {
    Check("Listen-listen", platform::ListenSocket(Socket(), backlog_));
  } catch (...) {
    Close();
    throw;
  }
}

uint32_t TAdvSocket::GetLocalAddress() {
  if (State() == kStateNone) MakeSocket();
  uint32_t address = 0;
  uint16_t port = 0;
  Check("GetLocalAddress-getsockname", platform::SocketLocalAddress(Socket(), address, port));
  return address;
}

uint32_t TAdvSocket::GetRemoteAddress() const {
  if (State() != kStateConnected) return 0;
  uint32_t address = 0;
  uint16_t port = 0;
  Check("GetRemoteAddress-getpeername", platform::SocketPeerAddress(Socket(), address, port));
  return address;
}
