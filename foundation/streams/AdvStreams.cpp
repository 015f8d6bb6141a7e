/*
 * Supplies the do-nothing defaults of the base stream and the forwarding of both adapter families.
 * CreateOn checks the class, makes the instance and hands it the stream through the virtual
 * ConstructOn; afterwards each forwarded call fetches its target through Adapted. Buffered and
 * Skip are not forwarded, so an adapter keeps the base answers even over a memory stream.
 */
#include "foundation/streams/AdvStreams.h"

#include <string>

void TAdvStream::Read(void* /*buffer*/, int32_t /*count*/) {}

void TAdvStream::Write(const void* /*buffer*/, int32_t /*count*/) {}

// Buffered is empty in the base, so Skip(0) passes and any other count, even a negative one,
// raises.
void TAdvStream::Skip(int32_t count) {
  if (count != 0) Error("Skip", "No bytes are buffered to skip.");
}

// Stream adapter.

TRef<TAdvStreamAdapter> TAdvStreamAdapter::CreateOn(TAdvClass adapter_class, TAdvStream* stream) {
  if (!adapter_class || !adapter_class->InheritsFrom(ClassInfo())) {
    throw EAdvStream("CreateOn", std::string("Not a stream adapter class: ") +
                                     (adapter_class ? adapter_class->name : "none"));
  }
  // The check above makes this downcast valid. The reference is held before ConstructOn runs, so
  // an exception there does not leak the adapter.
  TRef<TAdvStreamAdapter> adapter(static_cast<TAdvStreamAdapter*>(adapter_class->CreateInstance()));
  adapter->ConstructOn(stream);
  return adapter;
}

// CreateOn accepts a null stream; it is noticed here, at the first forwarded call, whose name goes
// into the error.
TAdvStream& TAdvStreamAdapter::Adapted(const char* method) const {
  if (!stream_) Error(method, "No stream to adapt.");
  return *stream_;
}

void TAdvStreamAdapter::Read(void* buffer, int32_t count) { Adapted("Read").Read(buffer, count); }

void TAdvStreamAdapter::Write(const void* buffer, int32_t count) {
  Adapted("Write").Write(buffer, count);
}

int64_t TAdvStreamAdapter::Readable() const { return Adapted("Readable").Readable(); }

int64_t TAdvStreamAdapter::Writeable() const { return Adapted("Writeable").Writeable(); }

int64_t TAdvStreamAdapter::BytesLeft() const { return Adapted("BytesLeft").BytesLeft(); }

// Access stream adapter.

TRef<TAdvAccessStreamAdapter> TAdvAccessStreamAdapter::CreateOn(TAdvClass adapter_class,
                                                                TAdvAccessStream* stream) {
  // The two adapter families are separate branches: a TAdvStreamAdapter descendant is refused
  // here.
  if (!adapter_class || !adapter_class->InheritsFrom(ClassInfo())) {
    throw EAdvStream("CreateOn", std::string("Not an access stream adapter class: ") +
                                     (adapter_class ? adapter_class->name : "none"));
  }
  TRef<TAdvAccessStreamAdapter> adapter(
      static_cast<TAdvAccessStreamAdapter*>(adapter_class->CreateInstance()));
  adapter->ConstructOn(stream);
  return adapter;
}

TAdvAccessStream& TAdvAccessStreamAdapter::Adapted(const char* method) const {
  if (!stream_) Error(method, "No stream to adapt.");
  return *stream_;
}

void TAdvAccessStreamAdapter::Read(void* buffer, int32_t count) {
  Adapted("Read").Read(buffer, count);
}

void TAdvAccessStreamAdapter::Write(const void* buffer, int32_t count) {
  Adapted("Write").Write(buffer, count);
}

int64_t TAdvAccessStreamAdapter::Readable() const { return Adapted("Readable").Readable(); }

int64_t TAdvAccessStreamAdapter::Writeable() const { return Adapted("Writeable").Writeable(); }

int64_t TAdvAccessStreamAdapter::BytesLeft() const { return Adapted("BytesLeft").BytesLeft(); }

int64_t TAdvAccessStreamAdapter::GetPosition() const {
  return Adapted("GetPosition").GetPosition();
}

// No position is kept in the adapter, so moving it moves the adapted stream for its other users
// too.
void TAdvAccessStreamAdapter::SetPosition(int64_t position) {
  Adapted("SetPosition").SetPosition(position);
}

int64_t TAdvAccessStreamAdapter::GetSize() const { return Adapted("GetSize").GetSize(); }

void TAdvAccessStreamAdapter::SetSize(int64_t size) { Adapted("SetSize").SetSize(size); }
