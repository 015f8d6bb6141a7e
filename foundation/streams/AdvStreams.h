#pragma once

// The byte streams every reader and writer of the system works against.
//
// TAdvStream moves bytes sequentially and tells how many can still be read or
// written; TAdvAccessStream adds a 64-bit position and size. The adapters
// forward to another stream that they do not own: whoever gives an adapter its
// stream keeps that stream alive for as long as the adapter uses it.
//
// Streams are not locked: a stream, its adapters and its filer are used by one
// thread at a time.

#include <cstdint>
#include <span>

#include "foundation/objects/AdvExceptions.h"
#include "foundation/objects/AdvObjects.h"

class TAdvStream : public TAdvObject {
  ADV_CLASS(TAdvStream, TAdvObject)
  ADV_RAISES(EAdvStream)

  // Moves exactly `count` bytes into `buffer`; does nothing in the base.
  virtual void Read(void* buffer, int32_t count);
  // Takes exactly `count` bytes from `buffer`; does nothing in the base.
  virtual void Write(const void* buffer, int32_t count);
  // Bytes that can be read now; -1 when unknown. A decompressor answers its
  // window and a socket a large constant, so this is no size to trust.
  virtual int64_t Readable() const { return -1; }
  // Exactly the bytes left to read, or -1 when the stream cannot tell. Readers
  // bound stored lengths by it before they allocate.
  virtual int64_t BytesLeft() const { return -1; }
  // Bytes that can still be written; -1 when unknown.
  virtual int64_t Writeable() const { return -1; }
  // The bytes already in memory from the read position on (none in the
  // base): a reader of many small values takes them from here and moves past
  // them with Skip, instead of a Read for each.
  virtual std::span<const uint8_t> Buffered() const { return {}; }
  // Moves past `count` bytes of what Buffered answers; more raises.
  virtual void Skip(int32_t count);
};

class TAdvAccessStream : public TAdvStream {
  ADV_CLASS(TAdvAccessStream, TAdvStream)

  virtual int64_t GetPosition() const { return 0; }
  virtual void SetPosition(int64_t /*position*/) {}
  virtual int64_t GetSize() const { return 0; }
  virtual void SetSize(int64_t /*size*/) {}
};

// Forwards the four stream operations to another stream (not owned).
class TAdvStreamAdapter : public TAdvStream {
  ADV_CLASS(TAdvStreamAdapter, TAdvStream)

  // The virtual constructor: a new adapter of `adapter_class` (a descendant of
  // TAdvStreamAdapter) over `stream`. The caller owns the adapter; `stream`
  // must outlive it.
  static TRef<TAdvStreamAdapter> CreateOn(TAdvClass adapter_class, TAdvStream* stream);
  template <class T>
  static TRef<T> CreateOn(TAdvStream* stream) {
    return TRef<T>(static_cast<T*>(CreateOn(&T::ClassInfo(), stream).release()));
  }

  virtual void SetStream(TAdvStream* stream) { stream_ = stream; }
  TAdvStream* Stream() const { return stream_; }

  void Read(void* buffer, int32_t count) override;
  void Write(const void* buffer, int32_t count) override;
  int64_t Readable() const override;
  int64_t Writeable() const override;
  // Forwarded: right for adapters that pass the bytes on unchanged; those
  // that change them (decompressors, decoders) override it.
  int64_t BytesLeft() const override;

 protected:
  // The body of CreateOn: SetStream. Descendants made over a stream in another
  // way (the cache adapter sizes its caches) override it.
  virtual void ConstructOn(TAdvStream* stream) { SetStream(stream); }
  // The adapted stream; raises "No stream to adapt." when there is none.
  TAdvStream& Adapted(const char* method) const;

 private:
  TAdvStream* stream_ = nullptr;
};

// Forwards all eight access-stream operations to another access stream (not
// owned).
class TAdvAccessStreamAdapter : public TAdvAccessStream {
  ADV_CLASS(TAdvAccessStreamAdapter, TAdvAccessStream)

  // The virtual constructor, as TAdvStreamAdapter::CreateOn.
  static TRef<TAdvAccessStreamAdapter> CreateOn(TAdvClass adapter_class, TAdvAccessStream* stream);
  template <class T>
  static TRef<T> CreateOn(TAdvAccessStream* stream) {
    return TRef<T>(static_cast<T*>(CreateOn(&T::ClassInfo(), stream).release()));
  }

  virtual void SetStream(TAdvAccessStream* stream) { stream_ = stream; }
  TAdvAccessStream* Stream() const { return stream_; }

  void Read(void* buffer, int32_t count) override;
  void Write(const void* buffer, int32_t count) override;
  int64_t Readable() const override;
  int64_t Writeable() const override;
  // Forwarded, as TAdvStreamAdapter's.
  int64_t BytesLeft() const override;
  int64_t GetPosition() const override;
  void SetPosition(int64_t position) override;
  int64_t GetSize() const override;
  void SetSize(int64_t size) override;

 protected:
  virtual void ConstructOn(TAdvAccessStream* stream) { SetStream(stream); }
  TAdvAccessStream& Adapted(const char* method) const;

 private:
  TAdvAccessStream* stream_ = nullptr;
};
