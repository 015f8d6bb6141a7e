#pragma once

// The storages a split writes: TSplitOutput, one storage file per item of
// the split (created new, its hits and captured content appended, in update
// mode while open), and TSplitOutputs, the outputs of one split in order of
// creation.
//
// Open outputs are bounded: every open storage holds its volume file and the
// write buffers of two stores, and a split by user may make thousands. At
// most MaxOpen stay open; the one used least recently is closed (its update
// ended, saved) and opened again in update mode when its item comes back.
// An open storage holds its dictionaries' tables too, some megabytes, so the
// bound follows the open-file limit up to kMaxOpen only. Closing and opening
// a storage costs milliseconds, and the items of a split interleave in the
// logs (users do): so when MaxOpen are open, the hits of an output that is
// not open are held back in memory (PendingLimit bytes for all outputs
// together) and, when that is full, those of the output holding the most
// move to the split's spill file (SplitSpills.h). An output that is not
// open during the run is opened once, by Complete, and given its spilled
// and held-back hits in order: so each output is opened once or twice per
// run, not once per batch of its hits.
// Complete gives every output its split input, locks it and saves it, one
// output open at a time, and then renames each from its working name to its
// storage name. Only a whole split replaces a storage of that name: one that
// failed or was stopped renames only the outputs whose names are new and
// drops the others (NotWritten). Outputs left open by a failure are locked
// and saved when the list is freed.
//
// Names: outputs are storages, named as the program names storages, with
// ".Storage" and ignoring case. Two items whose names differ only in case
// share one output, and an output takes the spelling of a storage of its
// name already in the folder (which it replaces), never a second file of
// one storage name beside it.
//
// Threads: the list and its outputs belong to the split's worker while it
// runs.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/splits/SplitPendingHits.h"
#include "app/splits/SplitSpills.h"
#include "foundation/collections/AdvLists.h"

class TAdvStretchMemory;
class TDataStore;
class THit;
class THitStore;
class TStorage;

// The file name of the output of an item, inside `folder` (which ends with
// "/"): the item's text with " * / : < > ? \ | and the control characters
// replaced by "_" ("Undefined" for an empty text), cut at a character
// boundary so that the name with ".Storage" fits in 255 bytes.
std::string SplitOutputFileName(std::string_view folder, std::string_view text);

// True when `file` is one of the `kept` files (the same name ignoring case,
// as storages are named, or the same file under another name or link): an
// output there would empty a storage that is being read or is open.
bool SplitOutputIsKept(const std::string& file, const std::vector<std::string>& kept);

// The titles of the files (names without folder and extension) joined by
// ", ": the first `most` of them, then "and <n> more".
std::string SplitOutputTitles(const std::vector<std::string>& files, std::size_t most);

class TSplitOutput : public TAdvObject {
  ADV_CLASS(TSplitOutput, TAdvObject)

  TSplitOutput();

  const std::string& FileName() const { return file_name_; }
  void SetFileName(std::string_view name) { file_name_.assign(name); }
  // Hits written to the storage (not those held back).
  uint64_t Hits() const { return hits_; }
  // Times the storage was opened (created or loaded) so far.
  int32_t Opens() const { return opens_; }
  uint64_t PendingHits() const { return pending_.Count(); }
  // The storage while open; none otherwise.
  TStorage* Storage() const { return storage_.get(); }
  bool IsOpen() const { return storage_ != nullptr; }

  // The first time: the storage created anew under a working name of its
  // own beside FileName (a file of that name is left alone until Place),
  // given a copy of the source's inputs and saved. Later: the working file
  // opened and loaded. Then the update begun and both writers opened.
  void Open(const TStorage& source);
  // Appends the hit (with its captured content, whose offset it takes) to
  // the store of its day; the output must be open.
  void Write(THit& hit);
  // Writers closed, update ended, the storage saved and freed.
  void Close();
  // Opened when closed; every input reset and disabled; the split input
  // found or added, given this output's hits and its share of the source's
  // used bytes; then locked, saved and closed, still under its working name.
  void Complete(uint64_t source_hits, int64_t source_used, const TStorage& source);
  // The working file renamed to FileName. With `replace`, a completed output
  // replaces a file of that name. Otherwise, and for an output whose
  // completion failed (closed first, as far as it goes), the working file is
  // removed instead when a file of that name is there: false then. True
  // when no storage was ever made.
  bool Place(bool replace);

 protected:
  // Not placed: Place without replacing, errors dropped (a failing split
  // is already reported).
  ~TSplitOutput() override;

 private:
  // As Open; without writing, neither the update nor the writers.
  void OpenStorage(const TStorage& source, bool for_writing);
  // Writers closed and update ended; the storage stays open.
  void EndWriting();
  void ShutStorage();
  // On a failure: a storage never saved is saved as far as it goes, so that
  // the file it leaves holds the storage's parts. Raises nothing.
  void SaveIfNeverSaved(TStorage& storage);
  // ShutStorage after a failure, the storage saved once at least.
  void ShutStorageAfterFailure();
  // Still open after a failure: locked, saved and closed as far as it goes.
  // Raises nothing.
  void CloseUnfinished();
  // Renamed to FileName when no file has that name; else removed: false.
  bool PlaceWithoutReplacing();

  std::string file_name_;
  // Where the storage is written until Complete; empty before the first
  // Open.
  std::string work_name_;
  TRef<TStorage> storage_;
  TRef<THitStore> hit_writer_;
  TRef<TDataStore> content_writer_;
  TSplitPendingHits pending_;
  // Held-back hits moved to the spill file, older than pending_, in order.
  std::vector<TSplitSpill::TChunk> spilled_;
  uint64_t hits_ = 0;
  uint64_t last_used_ = 0;
  int32_t opens_ = 0;
  bool created_ = false;
  bool completed_ = false;
  bool placed_ = false;
  bool updating_ = false;
  // The storage's parts have been saved to its file at least once.
  bool saved_ = false;

  friend class TSplitOutputs;
};

class TSplitOutputs : public TAdvList {
  ADV_CLASS(TSplitOutputs, TAdvList)

  static constexpr int32_t kMaxOpen = 32;
  // Hits are small records (a hundred bytes or two), so this holds hundreds
  // of thousands of them.
  static constexpr std::size_t kPendingLimit = std::size_t{64} << 20;

  TSplitOutputs();

  const TAdvClassInfo& ItemClass() const override { return TSplitOutput::ClassInfo(); }
  TSplitOutput* GetOutput(int32_t index) const {
    return static_cast<TSplitOutput*>(GetObject(index));
  }

  // The most open outputs; at least 1. kMaxOpen, or less when the process
  // may open few files (a sixteenth of RLIMIT_NOFILE, at least 4).
  int32_t MaxOpen() const { return max_open_; }
  void SetMaxOpen(int32_t count) { max_open_ = count < 1 ? 1 : count; }
  int32_t OpenCount() const { return open_count_; }
  // The most heap bytes the held-back hits of all outputs may take.
  std::size_t PendingLimit() const { return pending_limit_; }
  void SetPendingLimit(std::size_t bytes) { pending_limit_ = bytes; }
  std::size_t PendingBytes() const { return pending_bytes_; }

  // The output of that file name (ignoring case); none when there is none.
  TSplitOutput* Find(std::string_view file_name) const;
  // The name a storage in the file's folder already has for it (the same
  // name ignoring case), or the name itself. The folder is read once.
  std::string ExistingName(const std::string& file_name);
  // A new output of that name, not yet open; it replaces an earlier one of
  // the same name in Find.
  TSplitOutput* Add(std::string_view file_name);
  // Find, else Add under ExistingName.
  TSplitOutput* FindOrAdd(std::string_view file_name);
  // The hit written to the output when it is open or MaxOpen are not, else
  // held back for it (its content read now); when the held-back hits exceed
  // PendingLimit those of the output holding the most are spilled.
  void Write(TSplitOutput& output, const TStorage& source, THit& hit);
  void Write(std::string_view file_name, const TStorage& source, THit& hit) {
    Write(*FindOrAdd(file_name), source, hit);
  }
  // Every output in order: given its held-back hits, its split input,
  // locked, saved, closed; then each placed under its name, replacing a
  // storage there only when the split is `whole` (ran to its end) and every
  // output completed.
  void Complete(const TStorage& source, bool whole);
  // The outputs not placed because a file of their name was there (and the
  // split was not whole), in order of creation.
  const std::vector<std::string>& NotWritten() const { return not_written_; }

 protected:
  ~TSplitOutputs() override;

 private:
  void MakeRoom();
  // Made room for, opened and counted open.
  void OpenOutput(TSplitOutput& output, const TStorage& source);
  void HoldBack(TSplitOutput& output, THit& hit);
  // The output opened when it is not and given its spilled, then its
  // held-back hits.
  void WritePending(TSplitOutput& output, const TStorage& source);
  // The output's held-back hits moved to the spill file as one chunk.
  void Spill(TSplitOutput& output);
  TSplitOutput* MostPending() const;

  // By file name in lower case.
  std::unordered_map<std::string, TSplitOutput*> by_name_;
  // The storages of existing_folder_, by file name in lower case.
  std::string existing_folder_;
  bool existing_read_ = false;
  std::unordered_map<std::string, std::string> existing_;
  std::vector<std::string> not_written_;
  TRef<THit> pending_hit_;
  TRef<TAdvStretchMemory> pending_content_;
  std::unique_ptr<TSplitSpill> spill_;  // made at the first spill
  std::vector<uint8_t> spilled_bytes_;  // a chunk read back
  std::size_t pending_limit_ = kPendingLimit;
  std::size_t pending_bytes_ = 0;
  int32_t max_open_ = kMaxOpen;
  int32_t open_count_ = 0;
  uint64_t clock_ = 0;
};
