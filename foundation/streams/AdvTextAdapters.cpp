#include "foundation/streams/AdvTextAdapters.h"

#include <algorithm>
#include <cstring>

namespace {

// Bytes of a character that may be kept in front of a refilled block while
// its rest is still to come (a UTF-8 sequence, a UTF-16 pair, a CR and half
// the character after it).
constexpr int32_t kMaxCarry = 4;
// The longest byte order mark (EF BB BF).
constexpr int32_t kMarkBytes = 3;
constexpr int32_t kReadBufferSize = TAdvTextAdapter::kBlockSize + kMaxCarry;
// Lines up to this many bytes are joined with their CR LF into one write.
constexpr std::size_t kJoinedWrite = 4096;
// Pieces of a long text handed to the stream's 32-bit Write.
constexpr std::size_t kWritePiece = std::size_t{1} << 30;

}  // namespace

TRef<TAdvTextAdapter> TAdvTextAdapter::CreateOn(TAdvStream* stream) {
  return TAdvStreamAdapter::CreateOn<TAdvTextAdapter>(stream);
}

TAdvTextAdapter::~TAdvTextAdapter() = default;

void TAdvTextAdapter::EnsureReadBuffer() {
  if (!read_buffer_) read_buffer_.reset(new uint8_t[kReadBufferSize]);
}

void TAdvTextAdapter::EmptyBlock() {
  buffer_count_ = 0;
  buffer_index_ = 0;
  line_start_ = "";
  line_length_ = 0;
}

void TAdvTextAdapter::Restore() {
  EnsureReadBuffer();
  const int32_t keep = std::max(buffer_count_ - buffer_index_, 0);
  if (keep > 0 && buffer_index_ > 0) {
    std::memmove(read_buffer_.get(), read_buffer_.get() + buffer_index_,
                 static_cast<std::size_t>(keep));
  }
  buffer_count_ = keep;
  buffer_index_ = 0;
  const int32_t room = std::min(kBlockSize, kReadBufferSize - keep);
  int32_t step = ReadIntoBlock(room);
  if (encoding_ == kEncodingUnknown) {
    // The marks take up to three bytes; a stream that hands out fewer at
    // first (a decompressor's window, a pipe) is read on for them.
    while (step > 0 && buffer_count_ < kMarkBytes)
      step = ReadIntoBlock(room - (buffer_count_ - keep));
    DetectEncoding();
  }
}

int32_t TAdvTextAdapter::ReadIntoBlock(int32_t room) {
  TAdvStream& stream = Adapted("Restore");
  const int64_t left = end_offset_ < 0 ? stream.Readable() : end_offset_ - stream_offset_;
  const auto size = static_cast<int32_t>(std::clamp<int64_t>(left, 0, room));
  if (size > 0) stream.Read(read_buffer_.get() + buffer_count_, size);
  buffer_count_ += size;
  stream_offset_ += size;
  return size;
}

bool TAdvTextAdapter::NothingBehindBlock() {
  if (buffer_count_ >= kReadBufferSize) return false;
  const int64_t left =
      end_offset_ < 0 ? Adapted("ReadLine").Readable() : end_offset_ - stream_offset_;
  return left == 0;
}

void TAdvTextAdapter::DetectEncoding() {
  encoding_ = kEncodingSingleByte;
  const uint8_t* b = read_buffer_.get() + buffer_index_;
  const int32_t count = buffer_count_ - buffer_index_;
  if (count < 2) return;
  if (b[0] == 0xFF && b[1] == 0xFE) {
    encoding_ = kEncodingUtf16LE;
    buffer_index_ += 2;
  } else if (b[0] == 0xFE && b[1] == 0xFF) {
    encoding_ = kEncodingUtf16BE;
    buffer_index_ += 2;
  } else if (count >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
    buffer_index_ += 3;
  } else if (b[0] != 0 && b[1] == 0) {
    encoding_ = kEncodingUtf16LE;
  }
}

bool TAdvTextAdapter::Refill() {
  const int64_t before = stream_offset_;
  Restore();
  return stream_offset_ != before;
}

void TAdvTextAdapter::Reset() {
  EmptyBlock();
  stream_offset_ = 0;
  end_offset_ = -1;
  encoding_ = kEncodingUnknown;
}

bool TAdvTextAdapter::More() const {
  if (end_offset_ >= 0) return GetPosition() < end_offset_;
  return buffer_index_ < buffer_count_ || Adapted("More").Readable() > 0;
}

void TAdvTextAdapter::SetPosition(int64_t offset) {
  if (auto* access = AdvCast<TAdvAccessStream>(Stream())) access->SetPosition(offset);
  EmptyBlock();
  stream_offset_ = offset;
}

void TAdvTextAdapter::MoveTo(int64_t offset) {
  if (IsA<TAdvAccessStream>(Stream())) {
    SetPosition(offset);
    return;
  }
  // The stream stands just after the block; consumed bytes are gone.
  if (offset < GetPosition()) {
    Error("MoveTo", "Unable to move back in a stream that cannot be positioned");
  }
  TAdvStream& stream = Adapted("MoveTo");
  line_start_ = "";
  line_length_ = 0;
  if (offset <= stream_offset_) {
    buffer_index_ = buffer_count_ - static_cast<int32_t>(stream_offset_ - offset);
    return;
  }
  EnsureReadBuffer();
  EmptyBlock();
  while (stream_offset_ < offset) {
    const auto piece = static_cast<int32_t>(std::min<int64_t>(kBlockSize, offset - stream_offset_));
    stream.Read(read_buffer_.get(), piece);
    stream_offset_ += piece;
  }
}

void TAdvTextAdapter::WriteLine(std::string_view text) {
  if (text.size() + 2 <= kJoinedWrite) {
    char joined[kJoinedWrite];
    std::memcpy(joined, text.data(), text.size());
    joined[text.size()] = '\r';
    joined[text.size() + 1] = '\n';
    Write(joined, static_cast<int32_t>(text.size() + 2));
    return;
  }
  while (!text.empty()) {
    const std::size_t piece = std::min(text.size(), kWritePiece);
    Write(text.data(), static_cast<int32_t>(piece));
    text.remove_prefix(piece);
  }
  Write("\r\n", 2);
}

uint32_t TAdvTextAdapter::SizeInMemory() const {
  return inherited::SizeInMemory() + (read_buffer_ ? kReadBufferSize : 0) +
         (line_buffer_ ? kLineBufferSize : 0);
}
