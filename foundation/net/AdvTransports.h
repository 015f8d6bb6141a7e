#pragma once

// TAdvTransport: a byte stream that connects to a peer or listens for peers.
// Its errors raise EAdvTransport. A transport is closed before it is
// destroyed: each concrete class closes itself in its destructor.

#include <string>

#include "foundation/streams/AdvStreams.h"

class TAdvTransport : public TAdvStream {
  ADV_ABSTRACT_CLASS(TAdvTransport, TAdvStream)
  ADV_RAISES(EAdvTransport)

  // Connects to an address of the form the transport knows ("host:port").
  virtual void Connect(const std::string& address) = 0;
  // Listens for peers at the port (its text).
  virtual void Listen(const std::string& port) = 0;
  // Ends the connection or the listening; nothing when there is none.
  virtual void Close() = 0;
  // The next peer of a listening transport as a new connected transport of
  // the same class, owned by the caller; none when no peer came.
  virtual TRef<TAdvTransport> Accept() = 0;
  // Connected, listening or connecting.
  virtual bool IsActive() const = 0;
  // The peer's address as text; empty here.
  virtual void GetRemoteName(std::string& name) const { name.clear(); }
};
