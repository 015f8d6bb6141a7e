/*
 * Writes a split's hits into one storage file per item while only a bounded number of those files
 * are open. A hit goes straight to its output when that is open or there is room for it; otherwise
 * it waits in the output's pending_, and past the byte limit it moves to a spill file that the
 * outputs share. WritePending replays spilled chunks, then held hits, ahead of a newer one, which
 * keeps an output's hits in order. Complete comes last: it finishes the outputs under their
 * working names and only then places them. The list's open_count_ and pending_bytes_ must follow
 * each opening, closing and drop.
 */
#include "app/splits/SplitOutputs.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <vector>

#include "app/splits/SplitInputs.h"
#include "app/splits/SplitSteps.h"
#include "foundation/objects/AsciiCase.h"
#include "foundation/streams/AdvMemories.h"
#include "foundation/support/AdvFileRoutines.h"
#include "foundation/support/AdvFormats.h"
#include "foundation/support/AdvPaths.h"
#include "foundation/volumes/VirtualVolumes.h"
#include "foundation/volumes/Volumes.h"
#include "model/hits/Hits.h"
#include "model/storage/StorageInputs.h"
#include "model/storage/StorageWorkFiles.h"
#include "model/storage/Storages.h"
#include "model/storage/Stores.h"
#include "platform/FileOperations.h"
#include "platform/Files.h"

namespace {

constexpr std::string_view kSplitOutputExtension = ".Storage";
// A file name's longest length on the usual Linux file systems, in bytes.
constexpr std::size_t kSplitNameLimit = 255;

// The outputs a process may keep open under its open-file limit.
int32_t SplitOutputsAllowedOpen() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
    return TSplitOutputs::kMaxOpen;
  }
  // A limit of 1024 files gives 64, cut to kMaxOpen (32); 256 gives 16; 40 gives 2, raised to 4.
  const auto share = static_cast<int64_t>(limit.rlim_cur / 16);
  return static_cast<int32_t>(std::clamp<int64_t>(share, 4, TSplitOutputs::kMaxOpen));
}

// The length of the longest start of `text` no longer than `limit` bytes
// that does not end inside a UTF-8 sequence.
std::size_t SplitNameCut(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text.size();
  // Steps back from a continuation byte to the start of its character, which is then left out
  // whole: "aé" is 3 bytes, and with a limit of 2 the cut moves from 2 to 1, leaving "a".
  std::size_t cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return cut;
}

// Outputs are told apart as storages are: ignoring the case of ASCII
// letters.
std::string SplitOutputKey(std::string_view file_name) {
  std::string key(file_name);
  for (char& c : key) c = AsciiLower(c);
  return key;
}

}  // namespace

bool SplitOutputIsKept(const std::string& file, const std::vector<std::string>& kept) {
  for (const std::string& path : kept) {
    if (path.empty()) continue;
    if (AsciiEqualsIgnoreCase(path, file)) return true;
    std::error_code error;
    // Finds the same file behind a link or another path. The error_code form does not throw, so an
    // output that does not exist yet is simply no match.
    if (std::filesystem::equivalent(file, path, error) && !error) return true;
  }
  return false;
}

std::string SplitOutputTitles(const std::vector<std::string>& files, std::size_t most) {
  std::string text;
  for (std::size_t i = 0; i < files.size() && i < most; ++i) {
    if (i > 0) text += ", ";
    text += PathTitle(files[i]);
  }
  if (files.size() > most) {
    // Five files with `most` 3 give "A, B, C and 2 more".
    text += Format(" and %d more", {static_cast<int64_t>(files.size() - most)});
  }
  return text;
}

std::string SplitOutputFileName(std::string_view folder, std::string_view text) {
  std::string name = text.empty() ? std::string("Undefined") : PathSafeFilename(text, '_');
  for (char& c : name) {
    const auto byte = static_cast<unsigned char>(c);
    // Replacing single bytes cannot break a UTF-8 sequence, whose bytes are all 0x80 or above.
    if (byte < 0x20 || byte == 0x7F) c = '_';
  }
  // The extension takes 8 bytes, so the name keeps at most 247. Two long texts that agree up to
  // the cut therefore get the same file name and share one output.
  name.resize(SplitNameCut(name, kSplitNameLimit - kSplitOutputExtension.size()));
  std::string file;
  file.reserve(folder.size() + name.size() + kSplitOutputExtension.size());
  file.append(folder).append(name).append(kSplitOutputExtension);
  return file;
}

// ---- TSplitOutput

TSplitOutput::TSplitOutput() = default;

TSplitOutput::~TSplitOutput() {
  // An open storage is a created one: PlaceWithoutReplacing closes it.
  if (created_ && !placed_) PlaceWithoutReplacing();
}

void TSplitOutput::CloseUnfinished() {
  if (!storage_) return;
  try {
    EndWriting();
    storage_->SetLocked(true);
    storage_->Save();
  } catch (...) {
    // The split's own failure has been reported; what could be kept is.
  }
  // A try of its own, so that a failed save still lets the storage be closed and freed.
  try {
    ShutStorage();
  } catch (...) {
  }
}

bool TSplitOutput::PlaceWithoutReplacing() {
  // Set first, so that the destructor does not place the output again if something below throws.
  placed_ = true;
  CloseUnfinished();
  // The storage has to be closed by now, since its file is about to be moved. A move that does not
  // succeed ends like a taken name: the working file is removed and the result is false.
  if (!FileExists(file_name_) && platform::MoveFile(work_name_, file_name_)) return true;
  platform::RemoveFile(work_name_);
  return false;
}

bool TSplitOutput::Place(bool replace) {
  if (!created_ || placed_) return true;
  // An output whose completion failed never replaces a storage, even when the caller asks for it.
  if (!replace || !completed_) return PlaceWithoutReplacing();
  placed_ = true;
  if (!platform::RenameFile(work_name_, file_name_)) {
    Error("Place", "Cannot move the split storage into place as " + file_name_);
  }
  return true;
}

void TSplitOutput::Open(const TStorage& source) { OpenStorage(source, true); }

void TSplitOutput::OpenStorage(const TStorage& source, bool for_writing) {
  if (storage_) return;
  // Chosen once, so that a later opening finds the same file, and in the target's folder, so that
  // placing it is a rename within one directory.
  if (work_name_.empty()) work_name_ = StorageWorkFileName(PathFolder(file_name_));
  // Kept in a local until everything has succeeded: after a failure storage_ is still empty and
  // IsOpen stays false.
  TRef<TStorage> storage = MakeRef<TStorage>();
  storage->SetPath(work_name_);
  TRef<TAfsVolume> volume = TStorage::NewVolumeFor(work_name_, nullptr);
  // Written once, under a working name that only a finished output leaves:
  // the directory is stored when the volume closes, not again for each day's
  // file (outputs of a few hits a day paid most of the split for that).
  if (auto* pages = AdvCast<TVirtualVolume>(volume.get())) pages->SetWriteThrough(false);
  storage->SetVolume(volume.release());
  try {
    if (!created_) {
      // The new file stays open: there is nothing to read back yet, and
      // every road that closes it (Close, Complete, the destructor) saves it
      // first.
      storage->CreateNew();
      storage->Inputs()->Assign(source.Inputs());
      created_ = true;
    } else {
      storage->Open();
      storage->Load();
    }
    if (for_writing) storage->BeginUpdate();
  } catch (...) {
    // created_ is still false when CreateNew or the copy of the inputs failed, and then nothing is
    // saved.
    if (created_) SaveIfNeverSaved(*storage);
    storage->Close();
    throw;
  }
  storage_ = std::move(storage);
  ++opens_;
  if (!for_writing) return;
  // Tells EndWriting that there is an update to end; an output opened only for completion has
  // none.
  updating_ = true;
  hit_writer_ = MakeRef<THitStore>();
  content_writer_ = MakeRef<TDataStore>();
  for (TStore* store : {static_cast<TStore*>(hit_writer_.get()),
                        static_cast<TStore*>(content_writer_.get())}) {
    store->SetStorage(storage_.get());
    store->SetVolume(storage_->Volume());
    store->ForWriting();
  }
}

void TSplitOutput::Write(THit& hit) {
  const int32_t day = hit.GetDayNumber();
  if (TAdvStream* content = hit.Content()) {
    content_writer_->SelectDay(day);
    // The content goes first because the hit's record stores the offset it was written at.
    hit.SetContentOffset(content_writer_->WriteContent(*content));
  }
  hit_writer_->SelectDay(day);
  hit_writer_->WriteHit(hit);
  ++hits_;
}

void TSplitOutput::EndWriting() {
  TSplitSteps steps;
  if (hit_writer_) steps.Run([&] { hit_writer_->Close(); });
  if (content_writer_) steps.Run([&] { content_writer_->Close(); });
  hit_writer_ = nullptr;
  content_writer_ = nullptr;
  if (updating_) {
    // Cleared before the call, so that a second EndWriting, as from CloseUnfinished after a
    // failure, does not end the same update twice.
    updating_ = false;
    steps.Run([&] { storage_->EndUpdate(); });
  }
  steps.Finish();
}

void TSplitOutput::ShutStorage() {
  // Moved out before closing: even when Close throws, the output counts as closed and the storage
  // is freed.
  TRef<TStorage> storage = std::move(storage_);
  storage->Close();
}

void TSplitOutput::SaveIfNeverSaved(TStorage& storage) {
  // A storage saved earlier keeps that state; what a failure left in memory is not written over
  // it.
  if (saved_) return;
  try {
    storage.Save();
    saved_ = true;
  } catch (...) {
    // The failure being handled is the one to report.
  }
}

void TSplitOutput::ShutStorageAfterFailure() {
  SaveIfNeverSaved(*storage_);
  ShutStorage();
}

void TSplitOutput::Close() {
  if (!storage_) return;
  try {
    EndWriting();
    storage_->RebuildPeriods();
    storage_->Save();
    saved_ = true;
  } catch (...) {
    ShutStorageAfterFailure();
    throw;
  }
  ShutStorage();
}

void TSplitOutput::Complete(uint64_t source_hits, int64_t source_used, const TStorage& source) {
  // Does nothing for an open output. A closed one is opened without update or writers, since only
  // its inputs, lock and periods still change.
  OpenStorage(source, false);
  try {
    EndWriting();
    TStorageInputs& inputs = *storage_->Inputs();
    // Runs before the split input is filled: a source that was itself made by a split already
    // holds an input of that name, and its copied hits must not be added to this output's.
    for (int32_t i = 0; i < inputs.Count(); ++i) {
      TInput* input = inputs.GetInput(i);
      input->Reset();
      input->SetEnabled(false);
    }
    auto* split = static_cast<TSplitInput*>(
        inputs.Force(TSplitInput::kInputName, TSplitInput::ClassInfo()));
    split->AddHits(hits_);
    // With no hits in the source there is nothing to share out.
    const double share =
        source_hits == 0 ? 0.0
                         : static_cast<double>(hits_) / static_cast<double>(source_hits) *
                               static_cast<double>(source_used);
    // Rounded to the nearest byte: 25 of 100 hits with 4,002 used bytes give 1000.5, stored as
    // 1001.
    split->SetSize(std::llround(share));
    storage_->SetLocked(true);
    storage_->RebuildPeriods();
    storage_->Save();
    saved_ = true;
  } catch (...) {
    ShutStorageAfterFailure();
    throw;
  }
  ShutStorage();
  // Reached only when the storage was saved and closed without failure; Place relies on this
  // before it replaces a file.
  completed_ = true;
}

// ---- TSplitOutputs

TSplitOutputs::TSplitOutputs()
    : pending_hit_(MakeRef<THit>()),
      pending_content_(MakeRef<TAdvStretchMemory>()),
      max_open_(SplitOutputsAllowedOpen()) {}

TSplitOutputs::~TSplitOutputs() = default;

TSplitOutput* TSplitOutputs::Find(std::string_view file_name) const {
  const auto found = by_name_.find(SplitOutputKey(file_name));
  return found == by_name_.end() ? nullptr : found->second;
}

std::string TSplitOutputs::ExistingName(const std::string& file_name) {
  const std::string folder = PathFolder(file_name);
  // The listing is kept for one folder and read again only when another folder is asked for.
  if (!existing_read_ || folder != existing_folder_) {
    existing_.clear();
    for (const std::string& file : StorageFilesOfFolder(folder)) {
      existing_.emplace(SplitOutputKey(PathFilename(file)), PathFilename(file));
    }
    existing_folder_ = folder;
    existing_read_ = true;
  }
  const auto found = existing_.find(SplitOutputKey(PathFilename(file_name)));
  // With "Anna.Storage" in the folder, asking for "/out/anna.Storage" gives "/out/Anna.Storage",
  // so the later rename replaces that file.
  return found == existing_.end() ? file_name : folder + found->second;
}

TSplitOutput* TSplitOutputs::Add(std::string_view file_name) {
  TRef<TSplitOutput> output = MakeRef<TSplitOutput>();
  output->SetFileName(file_name);
  TSplitOutput* added = output.get();
  // The list takes over the reference; `added` and the pointer in by_name_ are borrowed from it.
  inherited::Add(output.release());
  by_name_[SplitOutputKey(added->FileName())] = added;
  return added;
}

TSplitOutput* TSplitOutputs::FindOrAdd(std::string_view file_name) {
  TSplitOutput* output = Find(file_name);
  return output ? output : Add(ExistingName(std::string(file_name)));
}

void TSplitOutputs::MakeRoom() {
  // Leaves at least one place free: with 32 open of 32, one output is closed and the loop ends at
  // 31. It closes several after SetMaxOpen has lowered the bound.
  while (open_count_ >= max_open_) {
    TSplitOutput* oldest = nullptr;
    for (int32_t i = 0; i < Count(); ++i) {
      TSplitOutput* output = GetOutput(i);
      if (output->IsOpen() && (!oldest || output->last_used_ < oldest->last_used_)) {
        oldest = output;
      }
    }
    if (!oldest) return;
    // Counted down before the call, because Close leaves the output closed even when it throws.
    --open_count_;
    oldest->Close();
  }
}

void TSplitOutputs::OpenOutput(TSplitOutput& output, const TStorage& source) {
  MakeRoom();
  output.Open(source);
  // Counted only after Open has succeeded; a failed opening leaves no storage behind.
  ++open_count_;
}

void TSplitOutputs::HoldBack(TSplitOutput& output, THit& hit) {
  const std::size_t before = output.pending_.HeldBytes();
  try {
    output.pending_.Append(hit);
  } catch (...) {
    // A failed Append may still have changed the memory held, so the total is corrected here too.
    // With 1000 in total and this output going from 100 to 160, it becomes 1060.
    pending_bytes_ = pending_bytes_ - before + output.pending_.HeldBytes();
    throw;
  }
  pending_bytes_ = pending_bytes_ - before + output.pending_.HeldBytes();
}

TSplitOutput* TSplitOutputs::MostPending() const {
  TSplitOutput* most = nullptr;
  for (int32_t i = 0; i < Count(); ++i) {
    // Compares hits, not bytes; among equals the output created first wins. The result is none
    // when nothing is held, which ends the loop in Write.
    TSplitOutput* output = GetOutput(i);
    if (!most || output->pending_.Count() > most->pending_.Count()) most = output;
  }
  return most && !most->pending_.Empty() ? most : nullptr;
}

void TSplitOutputs::Spill(TSplitOutput& output) {
  if (!spill_) spill_ = std::make_unique<TSplitSpill>(PathFolder(output.FileName()));
  const std::size_t held = output.pending_.HeldBytes();
  // The hits are dropped only after the spill file has taken them, so a failed append leaves both
  // them and the byte count as they were.
  output.spilled_.push_back(spill_->Append(output.pending_.Packed()));
  output.pending_.Drop();
  pending_bytes_ -= held;
}

void TSplitOutputs::WritePending(TSplitOutput& output, const TStorage& source) {
  if (output.pending_.Empty() && output.spilled_.empty()) return;
  // Taken off before the opening, because the failure path below drops the hits as well.
  pending_bytes_ -= output.pending_.HeldBytes();
  // Opening may fail: the held hits go with the split that fails.
  try {
    if (!output.IsOpen()) OpenOutput(output, source);
  } catch (...) {
    output.pending_.Drop();
    output.spilled_.clear();
    throw;
  }
  output.last_used_ = ++clock_;
  const auto write = [&output](THit& held) { output.Write(held); };
  std::vector<TSplitSpill::TChunk> spilled;
  spilled.swap(output.spilled_);  // none given twice, whatever fails
  // Spilled chunks are older than what pending_ holds, so they are written first, in the order
  // they were spilled.
  for (const TSplitSpill::TChunk& chunk : spilled) {
    spill_->Read(chunk, spilled_bytes_);
    TSplitPendingHits::ReplayPacked(spilled_bytes_, *pending_hit_, *pending_content_, write);
  }
  output.pending_.Replay(*pending_hit_, *pending_content_, write);
}

void TSplitOutputs::Write(TSplitOutput& output, const TStorage& source, THit& hit) {
  // Held back only when opening would close another output. Content of
  // unknown size is refused by the store: it is written at once, where that
  // failure shows.
  const bool holdable = hit.Content() == nullptr || hit.Content()->BytesLeft() >= 0;
  // With 32 outputs open, a hit for a 33rd is held back here instead of closing one of them.
  if (!output.IsOpen() && open_count_ >= max_open_ && holdable) {
    HoldBack(output, hit);
    // One spill may not free enough, so outputs are spilled one after another until the total
    // fits.
    while (pending_bytes_ > pending_limit_) {
      TSplitOutput* most = MostPending();
      if (!most) break;
      Spill(*most);
    }
    return;
  }
  WritePending(output, source);
  // WritePending returns without opening when nothing was held back, so the output may still be
  // closed here.
  if (!output.IsOpen()) OpenOutput(output, source);
  output.last_used_ = ++clock_;
  output.Write(hit);
}

void TSplitOutputs::Complete(const TStorage& source, bool whole) {
  const uint64_t source_hits = source.GetHits();
  const int64_t source_used = source.GetUsed();
  TSplitSteps steps;
  // The open outputs first: opening the others would close them, only for
  // their own completion to open them again.
  std::vector<TSplitOutput*> order;
  order.reserve(static_cast<std::size_t>(Count()));
  for (int32_t i = 0; i < Count(); ++i) {
    if (GetOutput(i)->IsOpen()) order.push_back(GetOutput(i));
  }
  for (int32_t i = 0; i < Count(); ++i) {
    if (!GetOutput(i)->IsOpen()) order.push_back(GetOutput(i));
  }
  for (TSplitOutput* each : order) {
    TSplitOutput& output = *each;
    steps.Run([&] { WritePending(output, source); });
    // Asked after WritePending, which may just have opened and counted the output.
    const bool was_open = output.IsOpen();
    // The opening inside the output's Complete bypasses open_count_, so its place is made free
    // beforehand and nothing is counted down afterwards.
    if (!was_open) MakeRoom();
    steps.Run([&] { output.Complete(source_hits, source_used, source); });
    // The output's Complete closes the storage on success and on failure, so the count drops
    // either way.
    if (was_open) --open_count_;
  }
  // Placed only now: a split that fails before its last output is complete
  // has replaced nothing.
  const bool replace = whole && !steps.Failed();
  // Goes through the list itself, not `order`, which put the open outputs first; NotWritten thus
  // follows creation.
  for (int32_t i = 0; i < Count(); ++i) {
    TSplitOutput& output = *GetOutput(i);
    steps.Run([&] {
      if (!output.Place(replace)) not_written_.push_back(output.FileName());
    });
  }
  // Comes after the placing, so that one output's failure does not keep the others from getting
  // their names.
  steps.Finish();
}
