#pragma once

// TAdvBase64: a stream adapter that writes Base64 text of the bytes given to
// it and reads bytes back from Base64 text. Each Write is encoded on its own,
// with its own padding, so a caller that wants one Base64 text writes all its
// bytes in one call.

#include <cstdint>

#include "foundation/streams/AdvMemories.h"
#include "foundation/streams/AdvStreams.h"

class TAdvBase64 : public TAdvStreamAdapter {
  ADV_CLASS(TAdvBase64, TAdvStreamAdapter)

  TAdvBase64();

  // Encodes `count` bytes (RFC 4648, '=' padding, no line breaks) and writes
  // the characters to the adapted stream in one write.
  void Write(const void* buffer, int32_t count) override;
  // Reads the characters `count` bytes take in Base64 and decodes them into
  // `buffer`. Text that decodes to fewer bytes raises "Base64 text ended
  // early"; decoded bytes beyond `count` are dropped.
  void Read(void* buffer, int32_t count) override;

 protected:
  ~TAdvBase64() override = default;

 private:
  TRef<TAdvMemory> scratch_;
};
