/*
 * Turns a stream of compressed blocks into plain bytes, one block at a time. Restore reads a
 * block's two lengths and fills the read cache, through the codec or directly. Readable may
 * already have taken the first length from the stream; it parks it in pending_, where Restore
 * collects it. TCompressFile stacks a file, a plain cache and this decoder, and flushes both upper
 * layers before it moves, resizes or closes the file, because they may hold bytes from the old
 * position.
 */
#include "upgrades/CompressAdapters.h"

#include <algorithm>

// The codec comes first because its BlockSize sets both the cache and the work buffer.
TRef<TCompressAdapter> TCompressAdapter::CreateKind(TAdvStream* stream, int32_t kind) {
  auto adapter = MakeRef<TCompressAdapter>();
  adapter->codec_ = MakeCompression(kind);
  const int32_t block_size = adapter->codec_->BlockSize();
  adapter->SetStream(stream);
  adapter->SetCacheSize(block_size);
  adapter->work_ = TAdvMemory::CreateCapacity(block_size);
  return adapter;
}

uint16_t TCompressAdapter::ReadWord(TAdvStream& stream) const {
  uint8_t bytes[2];
  stream.Read(bytes, 2);
  // Low byte first: the bytes 34 12 (hex) give 0x1234.
  return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

void TCompressAdapter::Restore() {
  TAdvStream& stream = Adapted("Restore");
  TAdvMemory& cache = *ReadCache();
  cache.SetSize(0);
  cache.Reset();
  uint16_t plain = pending_;
  // Cleared as it is taken, so one P can never serve two blocks.
  pending_ = 0;
  // At the end of the stream P stays 0 and the read of S below raises the stream's error.
  if (plain == 0 && stream.Readable() != 0) plain = ReadWord(stream);
  const uint16_t stored = ReadWord(stream);
  const int32_t block_size = codec_->BlockSize();
  if (plain > block_size) {
    Error("Restore", "A block declares " + std::to_string(plain) + " bytes, more than " +
                         std::to_string(block_size));
  }
  if (stored > work_->GetCapacity()) {
    Error("Restore", "A block stores " + std::to_string(stored) + " bytes, more than " +
                         std::to_string(work_->GetCapacity()));
  }
  // P = 100 with S = 60 goes through the codec; P = 100 with S = 100 is read straight into the
  // cache.
  if (stored < plain) {
    stream.Read(work_->GetData(), stored);
    const int32_t made = codec_->Decompress(work_->GetData(), cache.GetData(), stored, plain);
    if (made != plain) {
      Error("Restore", "A block decodes to " + std::to_string(made) + " bytes instead of " +
                           std::to_string(plain));
    }
    cache.SetSize(made);
  } else {
    stream.Read(cache.GetData(), stored);
    cache.SetSize(stored);
  }
  cache.Reset();
}

// Although const, this can advance the stream by two bytes. Later calls reuse a nonzero pending_
// instead of reading again. With P = 100 pending and 20 bytes left in the cache the answer is 120;
// blocks further on are not counted.
int64_t TCompressAdapter::Readable() const {
  if (pending_ == 0) {
    TAdvStream& stream = Adapted("Readable");
    if (stream.Readable() > 0) pending_ = ReadWord(stream);
  }
  return pending_ + std::max<int64_t>(ReadCache()->Readable(), 0);
}

// An empty write cache passes without an error, so only real output is refused.
void TCompressAdapter::Commit() {
  if (WriteCache()->GetSize() > 0) Error("Commit", "Writing compressed blocks is not supported");
}

void TCompressAdapter::Flush() {
  inherited::Flush();
  // A P kept across a seek would be paired with another block, whose own P would then be read as
  // S.
  pending_ = 0;
}

// Each layer is given a raw pointer to the one below. The members are declared from the file
// upwards, so they are destroyed from the decoder downwards.
TCompressFile::TCompressFile() : file_(MakeRef<TAdvFile>()) {
  cache_ = TAdvCacheAdapter::CreateSized(file_.get(), TAdvCacheAdapter::kDefaultCacheSize);
  compress_ = TCompressAdapter::CreateKind(cache_.get(), 0);
}

TRef<TCompressFile> TCompressFile::CreateOpen(const std::string& name, int32_t mode,
                                              int32_t share) {
  auto file = MakeRef<TCompressFile>();
  file->file_->SetName(name);
  file->file_->Open(mode, share);
  return file;
}

void TCompressFile::FlushAdapters() {
  compress_->Flush();
  cache_->Flush();
}

void TCompressFile::Reopen(int32_t mode, int32_t share) {
  FlushAdapters();
  file_->Close();
  file_->Open(mode, share);
}

void TCompressFile::Close() {
  FlushAdapters();
  file_->Close();
}

void TCompressFile::Delete() {
  Close();
  file_->Delete();
}

void TCompressFile::Read(void* buffer, int32_t count) { compress_->Read(buffer, count); }

void TCompressFile::Write(const void* buffer, int32_t count) { compress_->Write(buffer, count); }

// Not a passive query: it flushes both adapters, hence the const_cast, so decoded bytes not yet
// read are dropped.
int64_t TCompressFile::GetPosition() const {
  const_cast<TCompressFile*>(this)->FlushAdapters();
  return file_->GetPosition();
}

void TCompressFile::SetPosition(int64_t position) {
  FlushAdapters();
  file_->SetPosition(position);
}

int64_t TCompressFile::GetSize() const {
  const_cast<TCompressFile*>(this)->FlushAdapters();
  return file_->GetSize();
}

void TCompressFile::SetSize(int64_t size) {
  FlushAdapters();
  file_->SetSize(size);
}
