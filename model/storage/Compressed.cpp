#include "model/storage/Compressed.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/compression/ZLibCompressors.h"
#include "foundation/persistence/AdvPersistents.h"
#include "model/storage/BlockDeflateQueues.h"
#include "model/storage/DeflateCompressors.h"

namespace {

constexpr const char* kInvalidBlock = "Attempted to restore an invalid sized block.";

// Any compressor reading blocks is held to the largest block.
void LimitDecompression(TAdvCompressor* compressor) {
  if (auto* deflate = dynamic_cast<TDeflateCompressor*>(compressor)) {
    deflate->SetDecompressLimit(TCompressed::kMaxBlockSize);
  } else if (auto* zlib = dynamic_cast<TZLibCompressor*>(compressor)) {
    zlib->SetDecompressLimit(TCompressed::kMaxBlockSize);
  }
}

}  // namespace

TCompressed::TCompressed()
    : reader_(TAdvFiler::CreateOn<TAdvBinaryReader>(nullptr)),
      writer_(TAdvFiler::CreateOn<TAdvBinaryWriter>(nullptr)) {
  reader_->SetStream(this);
  writer_->SetStream(this);
  SetCompressor(new TDeflateCompressor(kBlockLevel));
  SetCapacities(kDefaultWriteCapacity, kDefaultReadCapacity);
}

TCompressed::~TCompressed() {
  // Pending bytes are written before the adapter goes; a failure here has no
  // one to report to, and Close is where callers see it.
  try {
    if (Stream()) Close();
  } catch (const EAdvanced&) {
  }
  // Blocks still in flight (no stream to write them to) go with the queue.
}

TRef<TCompressed> TCompressed::CreateOn(TAdvAccessStream* stream, int32_t write_capacity,
                                        int32_t read_capacity) {
  TRef<TCompressed> adapter(new TCompressed());
  adapter->SetCapacities(write_capacity, read_capacity);
  adapter->SetStream(stream);
  return adapter;
}

void TCompressed::SetCapacities(int32_t write_capacity, int32_t read_capacity) {
  if (write_capacity < 1 || write_capacity > kMaxBlockSize || read_capacity < 1) {
    Error("SetCapacities", "The block capacities must be positive and at most 262144 bytes.");
  }
  Flush();
  write_capacity_ = write_capacity;
  // Sized, not cleared: only the bytes written since the last block are
  // ever read, and CreateOn sets again the sizes the constructor just set.
  write_buffer_.resize(static_cast<std::size_t>(write_capacity));
  block_buffer_.resize(static_cast<std::size_t>(std::min(read_capacity, kMaxStoredBlock)));
}

void TCompressed::SetCompressor(TAdvCompressor* compressor) {
  ClearDecoded();
  compressor_.reset(compressor);
  LimitDecompression(compressor);
  if (deflate_on_worker_) RemakeDeflateQueue();
}

void TCompressed::SetDeflateOnWorker(bool on_worker) {
  if (on_worker == deflate_on_worker_) return;
  deflate_on_worker_ = on_worker;
  RemakeDeflateQueue();
}

void TCompressed::RemakeDeflateQueue() {
  // The blocks in flight are written first; with no stream to write them to,
  // or when that fails, they go with the queue.
  try {
    if (Stream()) DrainDeflateQueue();
  } catch (...) {
    deflate_queue_.reset();
    throw;
  }
  deflate_queue_.reset();
  auto* deflate = dynamic_cast<TDeflateCompressor*>(compressor_.get());
  if (!deflate_on_worker_ || !deflate) return;
  // The queue makes its compressors now, while `deflate` is the adapter's.
  deflate_queue_ = std::make_unique<TBlockDeflateQueue>(
      [deflate]() -> TAdvCompressor* { return deflate->MakeAlike(); });
}

void TCompressed::DrainDeflateQueue() {
  if (!deflate_queue_ || deflate_queue_->Pending() == 0) return;
  TAdvAccessStream& inner = Adapted("WriteBlock");
  deflate_queue_->Drain([&](const uint8_t* data, int32_t length) {
    WriteStoredBlock(inner, data, length);
  });
}

void TCompressed::Read(void* buffer, int32_t count) {
  auto* out = static_cast<uint8_t*>(buffer);
  while (count > 0) {
    if (decoded_position_ >= decoded_size_) Restore();
    int32_t step = std::min(count, decoded_size_ - decoded_position_);
    std::memcpy(out, decoded_ + decoded_position_, static_cast<std::size_t>(step));
    decoded_position_ += step;
    out += step;
    count -= step;
  }
}

void TCompressed::Skip(int32_t count) {
  if (count < 0 || count > decoded_size_ - decoded_position_) {
    Error("Skip", "Cannot skip more than the decoded block holds.");
  }
  decoded_position_ += count;
}

void TCompressed::Write(const void* buffer, int32_t count) {
  const auto* in = static_cast<const uint8_t*>(buffer);
  while (count > 0) {
    if (write_count_ == write_capacity_) WriteBlock();
    int32_t step = std::min(count, write_capacity_ - write_count_);
    std::memcpy(write_buffer_.data() + write_count_, in, static_cast<std::size_t>(step));
    write_count_ += step;
    in += step;
    count -= step;
    if (write_count_ == write_capacity_) WriteBlock();
  }
}

int64_t TCompressed::Readable() const {
  int64_t inner = Stream() ? Stream()->Readable() : 0;
  return std::max<int64_t>(inner, 0) + (decoded_size_ - decoded_position_);
}

int64_t TCompressed::Writeable() const { return Stream() ? Stream()->Writeable() : 0; }

int64_t TCompressed::GetPosition() const {
  if (decoded_size_ == 0) return position_;
  double through = static_cast<double>(decoded_position_) / decoded_size_;
  return position_ - decoded_stored_ + std::llround(through * decoded_stored_);
}

void TCompressed::SetPosition(int64_t position) {
  Flush();
  Adapted("SetPosition").SetPosition(position);
  position_ = position;
}

void TCompressed::WriteBlock() {
  if (write_count_ == 0) return;
  TAdvAccessStream& inner = Adapted("WriteBlock");
  ClearDecoded();  // the compressor's memory is about to hold the block
  if (deflate_queue_) {
    deflate_queue_->Push(write_buffer_, write_count_, [&](const uint8_t* data, int32_t length) {
      WriteStoredBlock(inner, data, length);
    });
  } else {
    const int32_t length = compressor_->Compress(write_buffer_.data(), write_count_);
    WriteStoredBlock(inner, compressor_->GetBuffer(), length);
  }
  write_count_ = 0;
}

void TCompressed::WriteStoredBlock(TAdvAccessStream& inner, const uint8_t* data, int32_t length) {
  // A small block goes out with its length in one write: a storage of many
  // days holds mostly blocks of a few hundred bytes.
  constexpr int32_t kOneWriteBlock = 4096;
  uint8_t record[4 + kOneWriteBlock];
  for (int i = 0; i < 4; ++i) record[i] = static_cast<uint8_t>(uint32_t(length) >> (8 * i));
  if (length <= kOneWriteBlock) {
    std::memcpy(record + 4, data, static_cast<std::size_t>(length));
    inner.Write(record, 4 + length);
  } else {
    inner.Write(record, 4);
    inner.Write(data, length);
  }
  position_ += 4 + int64_t{length};
  size_ = std::max(size_, position_);
}

void TCompressed::Restore() {
  TAdvAccessStream& inner = Adapted("Restore");
  ClearDecoded();
  uint8_t header[4];
  inner.Read(header, 4);
  int32_t length = static_cast<int32_t>(uint32_t{header[0]} | (uint32_t{header[1]} << 8) |
                                        (uint32_t{header[2]} << 16) | (uint32_t{header[3]} << 24));
  int64_t left = inner.BytesLeft();  // -1: the stream cannot tell
  if (length <= 0 || length > kMaxStoredBlock || (left >= 0 && length > left)) {
    Error("Restore", kInvalidBlock);
  }
  if (block_buffer_.size() < static_cast<std::size_t>(length)) {
    block_buffer_.resize(static_cast<std::size_t>(length));
  }
  inner.Read(block_buffer_.data(), length);
  position_ += 4 + int64_t{length};
  int32_t plain = compressor_->Decompress(block_buffer_.data(), length);
  decoded_ = compressor_->GetBuffer();
  decoded_size_ = plain;
  decoded_position_ = 0;
  decoded_stored_ = 4 + length;
}

void TCompressed::Flush() {
  if (write_count_ > 0) WriteBlock();
  write_count_ = 0;
  DrainDeflateQueue();
  ClearDecoded();
}

void TCompressed::Open() {
  Flush();
  TAdvAccessStream& inner = Adapted("Open");
  position_ = inner.GetPosition();
  size_ = inner.GetSize();
}

void TCompressed::Close() {
  Flush();
  position_ = 0;
  size_ = 0;
}

void TCompressed::WriteObject(TAdvPersistent& object) { object.Save(*writer_); }

void TCompressed::ReadObject(TAdvPersistent& object) { object.Load(*reader_); }
