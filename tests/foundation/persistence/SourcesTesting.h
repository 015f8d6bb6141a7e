#pragma once

// Stored bytes offered to a reader in the three ways that tell a different
// size: from memory (exactly what is left), through a stream that cannot
// tell at all, and through the gzip adapter (whose Readable is only the
// window it decoded).

#include <cstdint>
#include <string>

#include "foundation/compression/GZipFiles.h"
#include "foundation/streams/AdvMemories.h"
#include "tests/foundation/compression/CompressionSamples.h"
#include "tests/foundation/persistence/PersistenceTesting.h"

// A stream that cannot tell how much it holds and fails when it runs dry.
class TUnknownLengthStream : public TAdvStream {
  ADV_CLASS(TUnknownLengthStream, TAdvStream)

  std::string source;
  std::size_t offset = 0;

  void Read(void* buffer, int32_t count) override {
    if (static_cast<std::size_t>(count) > source.size() - offset) Error("Read", "Stream ended");
    source.copy(static_cast<char*>(buffer), static_cast<std::size_t>(count), offset);
    offset += static_cast<std::size_t>(count);
  }
};

enum class TSourceKind { kMemory, kUnknownLength, kGzip };
inline constexpr TSourceKind kSourceKinds[] = {TSourceKind::kMemory, TSourceKind::kUnknownLength,
                                               TSourceKind::kGzip};

inline const char* SourceName(TSourceKind kind) {
  switch (kind) {
    case TSourceKind::kMemory:
      return "memory";
    case TSourceKind::kUnknownLength:
      return "unknown length";
    case TSourceKind::kGzip:
      return "gzip adapter";
  }
  return "";
}

// `bytes` as a stream of the given kind (the gzip adapter decodes their gzip
// form).
class TSource {
 public:
  TSource(TSourceKind kind, const std::string& bytes) {
    switch (kind) {
      case TSourceKind::kMemory:
        memory_ = MemoryOf(bytes);
        stream_ = memory_.get();
        break;
      case TSourceKind::kUnknownLength:
        unknown_ = MakeRef<TUnknownLengthStream>();
        unknown_->source = bytes;
        stream_ = unknown_.get();
        break;
      case TSourceKind::kGzip:
        memory_ = MemoryOf(samples::Deflate(bytes, 31));
        gzip_ = TAdvAccessStreamAdapter::CreateOn<TGzipAdapter>(memory_.get());
        gzip_->Reset();
        stream_ = gzip_.get();
        break;
    }
  }
  TAdvStream* Stream() const { return stream_; }

 private:
  TRef<TAdvMemory> memory_;
  TRef<TUnknownLengthStream> unknown_;
  TRef<TGzipAdapter> gzip_;
  TAdvStream* stream_ = nullptr;
};
