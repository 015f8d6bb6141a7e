/*
 * Presents a GZipDecoder over a linked source as a readable stream. The decoder calls back here
 * for compressed bytes and to raise failures. SetStream leaves the reader closed, so Open must
 * follow it before anything can be read.
 */
#include "foundation/compression/AdvGZips.h"

#include <algorithm>
#include <cstdint>

#include "foundation/compression/CompressedInputs.h"

TAdvGZip::TAdvGZip() : decoder_(*this) {}

TAdvGZip::~TAdvGZip() { Close(); }

void TAdvGZip::SetStream(TAdvAccessStream* stream) {
  Close();
  stream_ = TRef<TAdvAccessStream>::Linked(stream);
}

void TAdvGZip::Open() {
  Close();
  if (!stream_) Error("Open", "No source stream.");
  stream_->SetPosition(0);
  position_ = 0;
  // Start parses the header and may raise; open_ is set after it, so a bad header leaves the
  // reader closed.
  decoder_.Start();
  open_ = true;
}

void TAdvGZip::Close() {
  decoder_.Stop();
  open_ = false;
}

int64_t TAdvGZip::Readable() const { return open_ && !decoder_.Finished() ? INT32_MAX : 0; }

void TAdvGZip::Read(void* buffer, int32_t count) {
  if (count <= 0) return;
  int32_t got = decoder_.Decode(static_cast<uint8_t*>(buffer), count);
  position_ += got;
  // Decode comes up short at the end of the data or when closed; position_ already counts what did
  // arrive.
  if (got < count) Error("Read", "Read past end of file.");
}

void TAdvGZip::Write(const void*, int32_t) {
  Error("Write", "Does not currently support writing.");
}

void TAdvGZip::SetSize(int64_t) { Error("SetSize", "Unable to set size on a GZip file."); }

void TAdvGZip::SetPosition(int64_t position) {
  if (position < position_) Open();
  uint8_t scratch[kSkipChunk];
  while (position_ < position) {
    // Skipping 20000 bytes takes reads of 8192, 8192 and 3616.
    Read(scratch, static_cast<int32_t>(std::min<int64_t>(kSkipChunk, position - position_)));
  }
}

int32_t TAdvGZip::ReadCompressed(uint8_t* buffer, int32_t max) {
  return stream_ ? ReadCompressedInput(*stream_, buffer, max) : 0;
}

// Qualified calls: the compiler knows these never return.
void TAdvGZip::FormatError(const std::string& method, const std::string& message) {
  TAdvGZip::Error(method, message);
}

void TAdvGZip::DataError(const std::string& message) { TAdvGZip::Error("Read", message); }
