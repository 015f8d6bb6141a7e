#pragma once

// The day stores of the older storages: a volume file per day holding
//
//   store := version:i32 (at most 13) block*
//   block := the block framing of TCompressed (Compressed.h)
//
// whose plain bytes are hit records one after another (Tallador4Hits.h for
// version 4.0, Tuvo1Hits.h for the first large-capacity generation). A
// version-4.0 storage names the store of a day by its day number ("45000");
// the first generation split a day into parts named "<day>.<part>" and kept
// only some of them.
//
// Reading is bounded: a stored block is at most kMaxStoredBlock bytes and
// inflates to at most TCompressed::kMaxBlockSize, and a record must end
// inside the store's file. A damaged store raises; nothing is sized by an
// unchecked length. One thread at a time.

#include <cstdint>
#include <limits>
#include <string>

#include "model/storage/Compressed.h"

class TAfsFile;
class TAfsVolume;
class TTallador4Hit;
class TTuvo1Hit;

class TTallador40Store : public TCompressed {
  ADV_CLASS(TTallador40Store, TCompressed)

  static constexpr int32_t kMaxVersion = 13;
  static constexpr int32_t kVersionBytes = 4;
  static constexpr int32_t kMaxStoredBlock = 65536;
  static constexpr int32_t kNoStore = std::numeric_limits<int32_t>::max();

  // Read capacity kMaxStoredBlock, write capacity kMaxBlockSize; no store.
  TTallador40Store();

  // The volume the day files live in (the file keeps a reference).
  void SetVolume(TAfsVolume* volume);
  int32_t StoreNumber() const { return store_; }
  // The file of the day `day` (the pattern's first "%d").
  virtual std::string StoreName(int32_t day) const;

  // Read-only, others may read (share 1).
  void PrepareRead();
  // Read-write, made when missing, exclusive.
  void PrepareWrite();

  // Opens the named file: "Unable to acquire store stream." without a
  // stream; an empty file holds no hits (opened for writing it gets
  // version 13); a stored
  // version above 13 raises EStorageVersion "Storage version %d not
  // supported.". The window then runs from behind the version to the end.
  void Open() override;
  // Clears the window, closes the file; no store.
  void Close() override;
  // To the first record, just past the version; nothing while closed.
  void Rewind() override;
  // Closes, opens the day's store and moves to its end.
  virtual void SelectDay(int32_t day);
  // Position over size when the size is above 0.
  double GetProgress() const;
  bool IsOpen() const { return Stream() != nullptr; }
  // A stored block length outside 1 .. kMaxStoredBlock raises before the
  // block is read.
  void Restore() override;

  // The next record into `hit`, the same values its Define reads, taken
  // straight from the decoded block where it holds them. A record that the
  // blocks end inside raises.
  void ReadHit(TTallador4Hit& hit);
  void ReadHit(TTuvo1Hit& hit);

 protected:
  ~TTallador40Store() override;
  void SetNamePattern(std::string pattern) { name_pattern_ = std::move(pattern); }
  const std::string& NamePattern() const { return name_pattern_; }
  TAfsFile& File() const { return *file_; }
  void SetStoreNumber(int32_t store) { store_ = store; }

 private:
  TRef<TAfsFile> file_;
  std::string name_pattern_;
  int32_t store_ = kNoStore;
};

// The hit stores of a version-4.0 storage: one file per day, "%d".
class TTallador40HitStore : public TTallador40Store {
  ADV_CLASS(TTallador40HitStore, TTallador40Store)

  TTallador40HitStore() { SetNamePattern("%d"); }
};

// The hit stores of the first generation: "%d.%d", day and part.
class TTuvo1HitStore : public TTallador40Store {
  ADV_CLASS(TTuvo1HitStore, TTallador40Store)

  // Part numbers tried for a day, from 0.
  static constexpr int32_t kMaxParts = 64;

  TTuvo1HitStore() { SetNamePattern("%d.%d"); }

  std::string PartName(int32_t day, int32_t part) const;
  // Nothing when the day is selected already. Otherwise the parts of the
  // day are tried from 0 up to kMaxParts - 1 and the first one that opens
  // stays open, at its end. When none opens the day is empty: the store
  // stays closed (HasMore is false) and the day is remembered all the same.
  void SelectDay(int32_t day) override;
  // The part that is open; -1 when none.
  int32_t Part() const { return part_; }

 private:
  int32_t part_ = -1;
};
