#pragma once

// Day stores: one named file of a storage's volume per day.
//
//   day file := version int32 LE (16) , TCompressed blocks to the end
//
// THitStore ("%d", the day number) holds the 84-byte stored blocks of hits,
// one after the other in the order written; it deflates its blocks with
// TRecordDeflateCompressor, whose streams any zlib inflater reads.
// TDataStore ("+%d") holds the captured content of hits: each item begins
// a new block, one block holding the item's length N (int64 LE), then
// blocks carrying the N bytes; a hit refers to its item by the file offset
// of that length block.
//
// Writers: ForWriting, SelectDay, WriteHit (or WriteContent), Close.
// Readers: ForReading, SelectDay or SetDay + Open, Rewind, ReadHit while
// HasMore, Close. A store, its buffers and the hit it reads into are reused
// for every day and record.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "model/storage/Compressed.h"

class TAfsFile;
class TAfsVolume;
class THit;
class TStagedInterns;
class TStorage;

class TStore : public TCompressed {
  ADV_CLASS(TStore, TCompressed)

  static constexpr int32_t kVersion = 16;
  // The store version in front of the blocks.
  static constexpr int64_t kVersionBytes = 4;
  static constexpr int32_t kNoDay = std::numeric_limits<int32_t>::max();

  // Read capacity 65536, write capacity 262144; no day.
  TStore();

  // The storage whose dictionaries intern the hits; borrowed.
  TStorage* Storage() const { return storage_; }
  void SetStorage(TStorage* storage) { storage_ = storage; }
  TAfsFile* File() const { return file_.get(); }
  // The volume the day files live in (the entity keeps a reference).
  void SetVolume(TAfsVolume* volume);
  const std::string& NamePattern() const { return name_pattern_; }
  // The file name of a day: NamePattern with "%d" replaced by the number.
  std::string DayName(int32_t day) const;

  // Opens the file named by File (ForWriting or ForReading chose the mode)
  // and takes its version; a new file opened for writing gets the version.
  void Open() override;
  // Flushes, closes the file; no day.
  void Close() override;
  // To the first record, behind the version.
  void Rewind() override;
  void GoToEnd() override;

  int32_t GetDay() const { return day_; }
  // Closes, opens the day's file and moves to its end (for appending).
  void SelectDay(int32_t day);
  // Names the file by the day without opening it (readers then Open).
  void SetDay(int32_t day);

  // Replaces the hit's texts by indexes of the storage's dictionaries.
  void Intern(THit& hit);
  // Open mode 1 (read-write, created when missing), share 0.
  void ForWriting();
  // Open mode 0, share 1.
  void ForReading();
  // Intern, then the 84 bytes of its stored block.
  void WriteHit(THit& hit);
  // With stages on, WriteHit leaves the look-ups of a hit's resource,
  // referrer and query to the next two hits (see StagedInterns.h), its
  // record held in the write buffer until then: the same indexes and stored
  // bytes as hit by hit, without waiting for memory on each look-up. After
  // WriteHit the hit's block lacks those three indexes. Every record is
  // complete before its block is written (WriteBlock, Flush, Close,
  // SelectDay); the dictionaries' update must not end before. A failing
  // look-up (a full dictionary) is raised by the WriteHit, Flush or Close
  // that completes its hit, up to two hits later; that hit and the one after
  // it are not stored. Turning stages off completes the hits held.
  //
  // The stages are taken only while the look-up tables of those three
  // dictionaries hold at least StagingTableBytes together (looked at every
  // kStagingCheckHits hits): smaller ones stay in the processor's caches,
  // where copying the texts to look them up later costs more than waiting
  // for them. Either road stores the same bytes.
  void SetInternInStages(bool on);
  bool InternInStages() const { return staged_ != nullptr; }
  // Whether the hits written now take the stages.
  bool Staging() const { return staged_ != nullptr && staging_; }
  static constexpr std::size_t kDefaultStagingTableBytes = std::size_t{4} << 20;
  static constexpr int32_t kStagingCheckHits = 4096;
  std::size_t StagingTableBytes() const { return staging_table_bytes_; }
  // Takes effect at the next hit written.
  void SetStagingTableBytes(std::size_t bytes);
  // The hits held are completed first.
  void WriteBlock() override;
  void Flush() override;
  // Clears the hit, then reads its stored block. A record whose date-time is
  // beyond the calendar (NaN, infinite, damaged) raises "Damaged hit record".
  void ReadHit(THit& hit);
  // Position over size, 0 for an empty store.
  double Progress() const;
  bool IsOpen() const { return Stream() != nullptr; }

 protected:
  ~TStore() override;
  void SetNamePattern(std::string pattern) { name_pattern_ = std::move(pattern); }

 private:
  TStorage* storage_ = nullptr;
  TRef<TAfsFile> file_;
  std::string name_pattern_;
  // Completes the hits held by the stages; a failure gives their records'
  // room back.
  void CompleteStaged();
  // One step of the stages that may complete hits.
  void StagedStep(void (TStagedInterns::*step)(TStorage&));
  void WriteHitInStages(THit& hit);
  // Whether the stages pay, as the growing tables are now.
  void CheckStaging();

  int32_t day_ = kNoDay;
  std::string keywords_;  // reused by Intern
  std::unique_ptr<TStagedInterns> staged_;
  std::size_t staging_table_bytes_ = kDefaultStagingTableBytes;
  bool staging_ = false;
  int32_t hits_to_check_ = 0;  // hits written until CheckStaging
};

class THitStore : public TStore {
  ADV_CLASS(THitStore, TStore)

  THitStore();
};

class TDataStore;

// One content item of a data store read as a stream of its own.
class TDataStoreWindow : public TAdvAccessStreamAdapter {
  ADV_CLASS(TDataStoreWindow, TAdvAccessStreamAdapter)
  ADV_RAISES(EStorage)

  // Reads through the store; no more than the item holds.
  void Read(void* buffer, int32_t count) override;
  void Write(const void* buffer, int32_t count) override;
  int64_t Readable() const override { return length_ - read_; }
  int64_t BytesLeft() const override { return length_ - read_; }
  int64_t Writeable() const override { return 0; }
  int64_t GetPosition() const override { return read_; }
  void SetPosition(int64_t position) override;
  int64_t GetSize() const override { return length_; }
  void SetSize(int64_t size) override;
  // The item's length; the read count starts again.
  void SetLength(int64_t length) {
    length_ = length;
    read_ = 0;
  }

 private:
  int64_t length_ = 0;
  int64_t read_ = 0;
};

class TDataStore : public TStore {
  ADV_CLASS(TDataStore, TStore)

  TDataStore();

  // Writes the stream's readable bytes as one item; answers its offset.
  int64_t WriteContent(TAdvStream& content);
  // The store's one window over the item at `offset`; borrowed, and reused by
  // the next call. An offset outside the blocks, or a stored length that the
  // rest of the file cannot hold, raises "Invalid content offset" or "Invalid
  // content length": damaged data, never a window past the file.
  TDataStoreWindow* ReadContent(int64_t offset);

 private:
  TRef<TDataStoreWindow> window_;
};
