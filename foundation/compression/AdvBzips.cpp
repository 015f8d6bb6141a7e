/*
 * Decompresses bzip2 data from the adapted stream into a window and serves reads and forward moves
 * from it. Fill does the decoding: it gets input through Refill and, when one stream has ended,
 * looks for another with AtNextStream and starts it with Begin. The input cursor lives in record_
 * and is shared by all of these. Read and SetPosition finish by calling Fill, so Readable can tell
 * whether more data follows.
 */
#include "foundation/compression/AdvBzips.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <bzlib.h>

#include "foundation/compression/CompressedInputs.h"

TAdvBzip::TAdvBzip()
    : input_(std::make_unique<char[]>(kBufferSize)),
      window_(std::make_unique<char[]>(kBufferSize)) {}

TAdvBzip::~TAdvBzip() { End(); }

void TAdvBzip::Fail(const char* method, int code) const {
  TAdvBzip::Error(method, "error " + std::to_string(code));  // qualified: known not to return
}

void TAdvBzip::End() {
  // The flag makes a repeated End harmless: SetStream, Begin and the destructor all call it,
  // whatever state the decoder is in.
  if (initialised_) BZ2_bzDecompressEnd(&record_);
  initialised_ = false;
  in_stream_ = false;
}

// Starts decompressing a new bzip2 stream at the input cursor.
void TAdvBzip::Begin(const char* method) {
  // The cursor is saved because record_ is wiped below. Bytes already buffered after the previous
  // stream belong to the next one and would otherwise be lost.
  char* next_in = record_.next_in;
  unsigned avail_in = record_.avail_in;
  // This must come before the wipe, since libbzip2's memory is reached through record_ and would
  // leak.
  End();
  record_ = bz_stream{};
  int result = BZ2_bzDecompressInit(&record_, 0, 0);
  if (result != BZ_OK) Fail(method, result);
  initialised_ = true;
  in_stream_ = true;
  record_.next_in = next_in;
  record_.avail_in = avail_in;
}

void TAdvBzip::SetStream(TAdvAccessStream* stream) {
  End();
  inherited::SetStream(stream);
  position_ = 0;
  window_index_ = 0;
  window_count_ = 0;
  record_.next_in = input_.get();
  record_.avail_in = 0;
  if (!stream) return;
  // Begin runs before any input is seen, so in_stream_ is set and an empty source fails in Fill
  // with BZ_UNEXPECTED_EOF.
  Begin("SetStream");
  Fill("SetStream");
}

bool TAdvBzip::Refill(const char* method) {
  const int32_t count = ReadCompressedInput(Adapted(method), input_.get(), kBufferSize);
  record_.next_in = input_.get();
  record_.avail_in = static_cast<unsigned>(count);
  return count > 0;
}

// After a stream's end: skips zero padding and tells whether another stream
// follows.
bool TAdvBzip::AtNextStream(const char* method) {
  while (true) {
    if (record_.avail_in == 0 && !Refill(method)) return false;
    // The non-zero byte is left unread, because the new stream's decoder needs it. If it does not
    // begin a bzip2 stream, that decoder reports the error.
    if (*record_.next_in != 0) return true;
    ++record_.next_in;
    --record_.avail_in;
  }
}

void TAdvBzip::Fill(const char* method) {
  if (window_index_ < window_count_ || !Stream()) return;
  window_index_ = 0;
  // The count stays 0 until the loop is done, so a failure part way leaves an empty window and not
  // half-decoded bytes.
  window_count_ = 0;
  unsigned room = kBufferSize;
  while (room > 0) {
    if (!in_stream_) {
      if (!AtNextStream(method)) break;
      Begin(method);
    }
    if (record_.avail_in == 0 && !Refill(method)) Fail(method, BZ_UNEXPECTED_EOF);
    unsigned avail_in = record_.avail_in;
    // Output is appended after what earlier passes made: with 1000 bytes decoded, room is 64536
    // and next_out is window_ + 1000.
    record_.next_out = window_.get() + (kBufferSize - room);
    record_.avail_out = room;
    int result = BZ2_bzDecompress(&record_);
    unsigned made = room - record_.avail_out;
    room -= made;
    if (result == BZ_STREAM_END) {
      in_stream_ = false;
    } else if (result != BZ_OK) {
      Fail(method, result);
    } else if (made == 0 && record_.avail_in == avail_in) {
      // Never spin on a decoder that does not move.
      Fail(method, BZ_DATA_ERROR);
    }
  }
  window_count_ = static_cast<int32_t>(kBufferSize - room);
}

void TAdvBzip::Read(void* buffer, int32_t count) {
  auto* out = static_cast<char*>(buffer);
  int32_t done = 0;
  while (done < count) {
    Fill("Read");
    if (window_index_ >= window_count_) {
      // Bytes copied before the end was met still count as delivered.
      position_ += done;
      Error("Read", "Read past end of file.");
    }
    int32_t step = std::min(count - done, window_count_ - window_index_);
    std::memcpy(out + done, window_.get() + window_index_, static_cast<std::size_t>(step));
    window_index_ += step;
    done += step;
  }
  position_ += done;
  // Decodes ahead for Readable. position_ is already updated, so it stays right if this raises.
  Fill("Read");
}

void TAdvBzip::Write(const void*, int32_t) { Error("Write", "Not supported"); }

void TAdvBzip::SetSize(int64_t) { Error("SetSize", "Not supported"); }

void TAdvBzip::SetPosition(int64_t position) {
  if (position < position_) {
    // The file must be moved first, as SetStream starts decoding from wherever it stands.
    Adapted("SetPosition").SetPosition(0);
    SetStream(Stream());
  }
  while (position_ < position) {
    Fill("SetPosition");
    if (window_index_ >= window_count_) Error("SetPosition", "Read past end of file.");
    // The smaller value is at most kBufferSize, so it fits int32_t. With 40 bytes left in the
    // window and 100 to go, the steps are 40, then up to 60 after a Fill.
    int32_t step = static_cast<int32_t>(
        std::min<int64_t>(position - position_, window_count_ - window_index_));
    window_index_ += step;
    position_ += step;
  }
  Fill("SetPosition");
}
