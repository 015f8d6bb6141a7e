#pragma once

// The block stream of the version-3 data files: blocks one after another,
// nothing before the first, two-byte values little-endian:
//
//   block := P:u16 S:u16 S*byte
//
// P is the number of bytes the block yields (at most the codec's BlockSize).
// When S is smaller than P the S bytes are the codec's form of them;
// otherwise they are the plain bytes themselves (no flag byte is read).
//
// TCompressAdapter reads such a stream as plain bytes; TCompressFile is a
// file read through one. Both are read-only: the system writes no blocks.
// One thread at a time.

#include <cstdint>
#include <string>

#include "foundation/streams/AdvCacheAdapters.h"
#include "foundation/streams/AdvFiles.h"
#include "foundation/streams/AdvMemories.h"
#include "upgrades/Compressions.h"

class TCompressAdapter : public TAdvCacheAdapter {
  ADV_CLASS(TCompressAdapter, TAdvCacheAdapter)
  ADV_RAISES(ECompression)

  TCompressAdapter() = default;
  // Over `stream` (borrowed; it must outlive the adapter) with a codec of
  // `kind` (0 LZRW1, 1 LZW); caches and work buffer of the codec's BlockSize.
  static TRef<TCompressAdapter> CreateKind(TAdvStream* stream, int32_t kind);

  const TCompression& Codec() const { return *codec_; }

  // Decodes the next block into the read cache. A P above the codec's
  // BlockSize, an S above the work buffer, a damaged block or one that does
  // not yield exactly P bytes raises ECompression; a short stream raises the
  // stream's error.
  void Restore() override;
  // Reads the next block's P ahead when none is pending and the stream has
  // bytes; answers the pending P plus the bytes left in the read cache.
  int64_t Readable() const override;
  // Unknown (-1): P says only what the next block yields, so readers of
  // stored lengths read in steps and valid data is never refused.
  int64_t BytesLeft() const override { return -1; }
  // Writing blocks is not supported: raises.
  void Commit() override;
  // Drops the caches and the pending P (after a seek of the stream).
  void Flush() override;

 private:
  uint16_t ReadWord(TAdvStream& stream) const;

  TRef<TCompression> codec_;
  TRef<TAdvMemory> work_;
  mutable uint16_t pending_ = 0;  // the next block's P, read ahead; 0 = none
};

// A file of blocks read as plain bytes. Positions and sizes are those of the
// file itself; setting the position drops every cache, so a reader seeks
// only to the first byte of a block.
class TCompressFile : public TAdvAccessStream {
  ADV_CLASS(TCompressFile, TAdvAccessStream)
  ADV_RAISES(ECompression)

  TCompressFile();
  // Opens the file with TAdvFile's mode and share.
  static TRef<TCompressFile> CreateOpen(const std::string& name, int32_t mode, int32_t share);

  // Flushes both adapters, then opens the file again.
  void Reopen(int32_t mode, int32_t share);
  void FlushAdapters();
  // Flushes, then closes the file.
  void Close();
  // Closes, then deletes the file.
  void Delete();
  const std::string& GetName() const { return file_->Name(); }
  TAdvFile& File() const { return *file_; }

  void Read(void* buffer, int32_t count) override;
  void Write(const void* buffer, int32_t count) override;
  int64_t Readable() const override { return compress_->Readable(); }
  int64_t BytesLeft() const override { return -1; }
  int64_t Writeable() const override { return file_->Writeable(); }
  int64_t GetPosition() const override;
  void SetPosition(int64_t position) override;
  int64_t GetSize() const override;
  void SetSize(int64_t size) override;

 private:
  TRef<TAdvFile> file_;
  TRef<TAdvCacheAdapter> cache_;
  TRef<TCompressAdapter> compress_;
};
