#include "model/storage/Stores.h"

#include <algorithm>
#include <exception>

#include "foundation/volumes/AfsEntities.h"
#include "model/hits/Hits.h"
#include "model/storage/DeflateCompressors.h"
#include "model/storage/HitInterns.h"
#include "model/storage/StagedInterns.h"
#include "model/storage/Storages.h"

namespace {

void StoreInt(uint8_t* at, uint64_t value, int width) {
  for (int i = 0; i < width; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint64_t LoadInt(const uint8_t* at, int width) {
  uint64_t value = 0;
  for (int i = 0; i < width; ++i) value |= uint64_t{at[i]} << (8 * i);
  return value;
}

}  // namespace

// --- TStore ---------------------------------------------------------------------

TStore::TStore() : file_(new TAfsFile()) {
  SetCapacities(kDefaultWriteCapacity, kDefaultReadCapacity);
}

TStore::~TStore() {
  try {
    Close();
  } catch (const EAdvanced&) {
    // Close is where callers see a failure of the last block.
  }
}

void TStore::SetVolume(TAfsVolume* volume) { file_->SetVolume(volume); }

std::string TStore::DayName(int32_t day) const {
  std::string name = name_pattern_;
  std::size_t at = name.find("%d");
  if (at != std::string::npos) name.replace(at, 2, std::to_string(day));
  return name;
}

void TStore::Open() {
  if (!storage_) Error("Open", "Storage is not set.");
  file_->Open();
  TAfsStream* stream = file_->Stream();
  if (!stream || !stream->IsBound()) Error("Open", "Unable to acquire store stream.");
  SetStream(stream);
  try {
    if (stream->GetSize() > 0) {
      uint8_t version[4];
      stream->SetPosition(0);
      stream->Read(version, 4);
      auto found = static_cast<int32_t>(LoadInt(version, 4));
      if (found > kVersion) {
        throw EStorageVersion(this, "Open", "Storage version " + std::to_string(found) +
                                                " not supported.", found);
      }
    } else if (file_->Mode() != kAfsModeRead) {
      // A file opened for reading stays as it is, even when empty.
      uint8_t version[4];
      StoreInt(version, kVersion, 4);
      stream->Write(version, 4);
    }
    TCompressed::Open();
  } catch (...) {
    SetStream(nullptr);
    file_->Close();
    throw;
  }
}

void TStore::Close() {
  if (!Stream()) {
    day_ = kNoDay;
    return;
  }
  try {
    TCompressed::Close();
  } catch (...) {
    SetStream(nullptr);
    file_->Close();
    day_ = kNoDay;
    throw;
  }
  SetStream(nullptr);
  file_->Close();
  day_ = kNoDay;
}

void TStore::Rewind() { SetPosition(std::min<int64_t>(4, GetSize())); }

void TStore::GoToEnd() { SetPosition(GetSize()); }

void TStore::SelectDay(int32_t day) {
  if (day == day_ && IsOpen()) return;
  Close();
  SetDay(day);
  Open();
  GoToEnd();
  day_ = day;
}

void TStore::SetDay(int32_t day) { file_->SetName(DayName(day)); }

// The twelve look-ups wait for memory together: each text is hashed and its
// table's slot fetched at once, the growing dictionaries' first (the likely
// cache misses) so that their slots arrive while the others are hashed; then
// the texts the slots likely lead to are fetched; then the texts are
// interned.
void TStore::Intern(THit& hit) { hit_interns::InternAll(*storage_, hit, keywords_); }

void TStore::ForWriting() {
  file_->SetMode(kAfsModeReadWrite);
  file_->SetShare(kAfsShareExclusive);
}

void TStore::ForReading() {
  file_->SetMode(kAfsModeRead);
  file_->SetShare(kAfsShareRead);
}

void TStore::WriteHit(THit& hit) {
  if (!storage_) Error("WriteHit", "Storage is not set.");
  if (staged_) {
    if (--hits_to_check_ <= 0) CheckStaging();
    if (staging_ && WriteRoom() >= static_cast<int32_t>(THitBlock::kSize)) {
      WriteHitInStages(hit);
      return;
    }
    // A record cut between two blocks is written hit by hit, and so is
    // every hit while the stages do not pay.
    CompleteStaged();
  }
  Intern(hit);
  if (uint8_t* at = ReserveDirect(THitBlock::kSize)) {
    hit.SaveBlock(at);
    if (WriteRoom() == 0) WriteBlock();
    return;
  }
  uint8_t bytes[THitBlock::kSize];
  hit.SaveBlock(bytes);
  Write(bytes, THitBlock::kSize);
}

void TStore::WriteHitInStages(THit& hit) {
  if (!staged_->Empty()) StagedStep(&TStagedInterns::Advance);
  staged_->Ask(*storage_, hit);
  hit_interns::InternSteady(*storage_, hit, keywords_, nullptr);
  staged_->Hold(hit.Block(), ReserveDirect(THitBlock::kSize));
  if (WriteRoom() == 0) WriteBlock();
}

void TStore::CompleteStaged() {
  if (staged_ && !staged_->Empty()) StagedStep(&TStagedInterns::FinishAll);
}

void TStore::StagedStep(void (TStagedInterns::*step)(TStorage&)) {
  try {
    ((*staged_).*step)(*storage_);
  } catch (...) {
    // The failing hit and those after it are not stored.
    GiveBackDirect(staged_->FailedRecord());
    throw;
  }
}

void TStore::CheckStaging() {
  hits_to_check_ = kStagingCheckHits;
  staging_ = hit_interns::GrowingTablesBytes(*storage_) >= staging_table_bytes_;
}

void TStore::SetStagingTableBytes(std::size_t bytes) {
  staging_table_bytes_ = bytes;
  hits_to_check_ = 0;
}

void TStore::SetInternInStages(bool on) {
  if (on == InternInStages()) return;
  if (on) {
    staged_ = std::make_unique<TStagedInterns>();
    hits_to_check_ = 0;
  } else {
    CompleteStaged();
    staged_.reset();
  }
}

void TStore::WriteBlock() {
  CompleteStaged();
  TCompressed::WriteBlock();
}

void TStore::Flush() {
  // The records before a failing one are complete: they are written all the
  // same, as hit by hit they would have been.
  std::exception_ptr failure;
  try {
    CompleteStaged();
  } catch (...) {
    failure = std::current_exception();
  }
  TCompressed::Flush();
  if (failure) std::rethrow_exception(failure);
}

void TStore::ReadHit(THit& hit) {
  if (const uint8_t* at = TakeDirect(THitBlock::kSize)) {
    hit.LoadBlock(at);
  } else {
    uint8_t bytes[THitBlock::kSize];
    Read(bytes, THitBlock::kSize);
    hit.LoadBlock(bytes);
  }
  // No log date lies beyond the calendar (NaN, infinite, 10^8 days away):
  // such a record is damaged, reported rather than split into days and hours.
  if (!hit.HasCalendarDateTime()) {
    Error("ReadHit", "Damaged hit record: its date and time is out of range.");
  }
}

double TStore::Progress() const {
  int64_t size = GetSize();
  return size == 0 ? 0.0 : static_cast<double>(GetPosition()) / static_cast<double>(size);
}

// The hit records deflate by their own encoder (see Compressed.h).
THitStore::THitStore() {
  SetNamePattern("%d");
  SetCompressor(new TRecordDeflateCompressor(static_cast<int32_t>(THitBlock::kSize)));
}

// --- TDataStore and its window --------------------------------------------------------

void TDataStoreWindow::Read(void* buffer, int32_t count) {
  if (count < 0 || count > Readable()) {
    Error("Read", "Attempted to read beyond the end of the content item.");
  }
  Adapted("Read").Read(buffer, count);
  read_ += count;
}

void TDataStoreWindow::Write(const void* /*buffer*/, int32_t /*count*/) {
  Error("Write", "A content item is read-only.");
}

void TDataStoreWindow::SetPosition(int64_t /*position*/) {
  Error("SetPosition", "A content item is read in order.");
}

void TDataStoreWindow::SetSize(int64_t /*size*/) {
  Error("SetSize", "A content item is read-only.");
}

TDataStore::TDataStore() : window_(new TDataStoreWindow()) { SetNamePattern("+%d"); }

int64_t TDataStore::WriteContent(TAdvStream& content) {
  Flush();
  const int64_t offset = GetPosition();
  // The stored length must be exact: what the stream is sure it still holds.
  int64_t length = content.BytesLeft();
  if (length < 0) Error("WriteContent", "The size of the content is unknown.");
  uint8_t header[8];
  StoreInt(header, static_cast<uint64_t>(length), 8);
  Write(header, 8);
  Flush();
  while (length > 0) {
    int32_t step = static_cast<int32_t>(std::min<int64_t>(length, WriteRoom()));
    uint8_t* at = ReserveDirect(step);
    content.Read(at, step);
    length -= step;
    if (WriteRoom() == 0) WriteBlock();
  }
  Flush();
  return offset;
}

TDataStoreWindow* TDataStore::ReadContent(int64_t offset) {
  // The offset comes from a stored hit: it must lie among the store's blocks.
  if (offset < kVersionBytes || offset >= GetSize()) {
    Error("ReadContent", "Invalid content offset " + std::to_string(offset));
  }
  SetPosition(offset);
  uint8_t header[8];
  Read(header, 8);
  auto length = static_cast<int64_t>(LoadInt(header, 8));
  // Deflate packs at most 258 bytes into 2 bits, so the blocks between the
  // offset and the end of the file inflate to no more than 1032 bytes for
  // each of their bytes: a longer item runs past the end of the file.
  constexpr int64_t kMostPlainPerStoredByte = 1032;
  if (length < 0 || length / kMostPlainPerStoredByte > GetSize() - offset) {
    Error("ReadContent", "Invalid content length " + std::to_string(length) +
                             ": the content store is damaged.");
  }
  window_->SetStream(this);
  window_->SetLength(length);
  return window_.get();
}
