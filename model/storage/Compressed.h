#pragma once

// TCompressed: a stream adapter that writes what it is given as compressed
// blocks on an inner access stream and reads them back. The form on the inner
// stream, repeated to the end of the data:
//
//   length  int32, little-endian   number of compressed bytes that follow
//   data    length bytes           one zlib stream (RFC 1950) whose inflated
//                                  bytes are the block's plain data
//
// A block holds at most the write capacity of plain bytes; blocks are cut
// wherever the write buffer fills, so a record may straddle two blocks, and a
// reader sees only the concatenation of the plain data.
//
// Reading is bounded: a block length must be positive, no larger than what a
// full block can deflate to (compressBound of kMaxBlockSize) and no larger
// than the inner stream holds; a block inflates to at most kMaxBlockSize
// bytes. Anything else fails with "Attempted to restore an invalid sized
// block." or the compressor's error, before anything is allocated for it.
//
// The adapter does not own its inner stream; it and the stream belong to one
// thread at a time. With DeflateOnWorker, blocks are deflated on a worker of
// the adapter's own (see BlockDeflateQueues.h); the inner stream is still
// written on the adapter's thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/persistence/AdvReaders.h"
#include "foundation/persistence/AdvWriters.h"
#include "foundation/streams/AdvStreams.h"
#include "model/storage/StorageErrors.h"

class TAdvCompressor;
class TAdvPersistent;
class TBlockDeflateQueue;

class TCompressed : public TAdvAccessStreamAdapter {
  ADV_CLASS(TCompressed, TAdvAccessStreamAdapter)
  ADV_RAISES(EStorage)

  // The plain bytes of the largest block this system writes or reads.
  static constexpr int32_t kMaxBlockSize = 262144;
  // zlib's compressBound(kMaxBlockSize): the largest stored block length.
  static constexpr int32_t kMaxStoredBlock =
      kMaxBlockSize + (kMaxBlockSize >> 12) + (kMaxBlockSize >> 14) + (kMaxBlockSize >> 25) + 13;
  static constexpr int32_t kDefaultWriteCapacity = kMaxBlockSize;
  static constexpr int32_t kDefaultReadCapacity = 65536;

  TCompressed();
  // Over `stream` (borrowed) with the capacities of the write buffer (plain
  // bytes per block, 1 .. kMaxBlockSize) and of the compressed-block buffer.
  static TRef<TCompressed> CreateOn(TAdvAccessStream* stream, int32_t write_capacity,
                                    int32_t read_capacity);
  void SetCapacities(int32_t write_capacity, int32_t read_capacity);

  // The level of the default block compressor, chosen by size as well as
  // speed (the worker's deflate counts in the import's processor time). The
  // day stores of a whole import of a 1 M-line generated log deflated again
  // (bench/app BM_DeflateLevelsOfImport), bytes stored per hit (whole
  // storage) and deflate time per hit:
  //   level        1      2      3      4      5      6
  //   Apache    31.88  31.41  30.75  30.53  30.12  29.75 bytes  (gzip -6 of
  //             0.29   0.42   0.49   0.60   0.72   1.04  us      the log: 25.0)
  //   Squid     27.32  26.15  25.38  25.19  24.23  23.97 bytes
  //             0.33   0.46   0.55   0.61   0.70   0.91  us
  // Level 6's 7-12 % fewer bytes would add 0.6-0.75 us a hit, the import's
  // whole target of 0.67 us a line; level 2's 1.5-4 % would add 0.13 us.
  // The hit stores, the bulk of what an import writes, deflate instead by
  // TRecordDeflateCompressor (matches only one and two hit records back): in
  // the same runs as level 1's 31.83 bytes at 0.31-0.40 us (Apache) and
  // 27.31 at 0.34-0.42 (Squid), it stored 31.32 bytes a hit at 0.08-0.12 us
  // and 25.94 at 0.08-0.09: level 2's bytes or fewer in a quarter of level
  // 1's time. Where neighbouring hits share less (bench/model's web day,
  // BM_StoreWrite) it stores about 2 % more than level 1. The other parts
  // (dictionaries, lists) keep this level.
  static constexpr int kBlockLevel = 1;

  // Replaces the block compressor (any compressor of zlib streams); the
  // default is TDeflateCompressor at kBlockLevel. The hit stores replace it
  // by TRecordDeflateCompressor (see Stores.h).
  void SetCompressor(TAdvCompressor* compressor);
  TAdvCompressor* Compressor() const { return compressor_.get(); }

  // Blocks are deflated on a worker thread while the next block fills (up to
  // three blocks at once), then written in order by the writing thread: the
  // same bytes as in line. Flush, SetPosition, Open and Close wait for them;
  // a failure comes back from the write or Flush that meets it. Only with a
  // TDeflateCompressor or a kind of it (the worker's are made by its
  // MakeAlike); with any other compressor blocks deflate in line.
  // Turning it off writes the blocks in flight and stops the worker.
  void SetDeflateOnWorker(bool on_worker);
  bool DeflateOnWorker() const { return deflate_on_worker_; }

  // Copies from the decoded block, restoring the next block whenever it runs
  // out, until `count` bytes are copied.
  void Read(void* buffer, int32_t count) override;
  // Collects into the write buffer, writing a block whenever it fills.
  void Write(const void* buffer, int32_t count) override;
  // The inner stream's readable bytes plus the unread decoded bytes: a test
  // for more data, not a count of plain bytes.
  int64_t Readable() const override;
  // -1: the plain bytes left are known only by inflating them (the inner
  // stream's count is of compressed bytes, far fewer for repetitive text).
  int64_t BytesLeft() const override { return -1; }
  int64_t Writeable() const override;
  // Position on the inner stream; while a decoded block is held, a value that
  // rises steadily through the block (for progress).
  int64_t GetPosition() const override;
  // Flush, then moves the inner stream.
  void SetPosition(int64_t position) override;
  int64_t GetSize() const override { return size_; }
  void SetSize(int64_t size) override { size_ = size; }
  // The unread bytes of the decoded block.
  std::span<const uint8_t> Buffered() const override {
    return {decoded_ + decoded_position_, static_cast<std::size_t>(decoded_size_ - decoded_position_)};
  }
  void Skip(int32_t count) override;

  // `count` plain bytes straight out of the decoded block, or none when the
  // block holds fewer (the caller then reads them with Read).
  const uint8_t* TakeDirect(int32_t count) {
    if (decoded_size_ - decoded_position_ < count) return nullptr;
    const uint8_t* at = decoded_ + decoded_position_;
    decoded_position_ += count;
    return at;
  }

  // Room for `count` plain bytes straight in the write buffer, or none when
  // it has less; the caller fills them, then calls WriteBlock once WriteRoom
  // is 0.
  uint8_t* ReserveDirect(int32_t count) {
    if (write_capacity_ - write_count_ < count) return nullptr;
    uint8_t* at = write_buffer_.data() + write_count_;
    write_count_ += count;
    return at;
  }

  // Gives back the room reserved from `from` on (a pointer ReserveDirect
  // answered since the last block was written): those bytes are not written.
  void GiveBackDirect(const uint8_t* from) {
    write_count_ = static_cast<int32_t>(from - write_buffer_.data());
  }

  // Compresses the write buffer into one block on the inner stream.
  virtual void WriteBlock();
  // Reads, checks and inflates the next block.
  virtual void Restore();
  // Writes a pending block; empties the write buffer and the decoded block.
  virtual void Flush();
  // Flush, then takes the inner stream's position and size.
  virtual void Open();
  // Flush; position and size become 0.
  virtual void Close();
  virtual void Rewind() { SetPosition(0); }
  virtual void GoToEnd() { SetPosition(size_); }
  bool HasMore() const { return position_ < size_ || decoded_position_ < decoded_size_; }

  // The object's Save through the untagged writer; Load through the reader.
  void WriteObject(TAdvPersistent& object);
  void ReadObject(TAdvPersistent& object);

  int32_t WriteCapacity() const { return write_capacity_; }
  // Room left in the write buffer.
  int32_t WriteRoom() const { return write_capacity_ - write_count_; }

 protected:
  ~TCompressed() override;

 private:
  void ClearDecoded() {
    decoded_ = nullptr;
    decoded_size_ = 0;
    decoded_position_ = 0;
  }
  // The queue when on a worker and the compressor allows it; none otherwise
  // (the blocks in flight written first).
  void RemakeDeflateQueue();
  void DrainDeflateQueue();
  // One deflated block with its length in front on the inner stream.
  void WriteStoredBlock(TAdvAccessStream& inner, const uint8_t* data, int32_t length);

  TRef<TAdvBinaryReader> reader_;
  TRef<TAdvBinaryWriter> writer_;
  TRef<TAdvCompressor> compressor_;
  int64_t position_ = 0;
  int64_t size_ = 0;
  // The decoded block lives in the compressor's output memory.
  const uint8_t* decoded_ = nullptr;
  int32_t decoded_size_ = 0;
  int32_t decoded_position_ = 0;
  int32_t decoded_stored_ = 0;  // 4 + the compressed length of the decoded block
  std::vector<uint8_t> block_buffer_;
  std::vector<uint8_t> write_buffer_;
  int32_t write_capacity_ = kDefaultWriteCapacity;
  int32_t write_count_ = 0;
  bool deflate_on_worker_ = false;
  std::unique_ptr<TBlockDeflateQueue> deflate_queue_;
};
