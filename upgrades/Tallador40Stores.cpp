/*
 * Reads, and can create, one day's store file: a four-byte version followed by compressed blocks
 * that decode to hit records. SelectDay names the file, Open checks the version and hands the
 * file's stream to TCompressed, and ReadHit then takes the fields from the decoded blocks in their
 * fixed order. PrepareRead or PrepareWrite sets mode and share, which have to be in place before
 * Open. TTuvo1HitStore replaces the day selection with a search through numbered parts.
 */
#include "upgrades/Tallador40Stores.h"

#include <algorithm>
#include <cstring>

#include "foundation/volumes/AfsEntities.h"
#include "model/storage/StorageErrors.h"
#include "upgrades/Tallador4Hits.h"
#include "upgrades/Tuvo1Hits.h"

TTallador40Store::TTallador40Store() : file_(new TAfsFile()) {
  SetCapacities(kMaxBlockSize, kMaxStoredBlock);
  PrepareRead();
}

TTallador40Store::~TTallador40Store() {
  // An exception that left a destructor would end the program, so it stops here.
  try {
    Close();
  } catch (const EAdvanced&) {
    // Nothing is written through a reader; a failing close loses nothing.
  }
}

void TTallador40Store::SetVolume(TAfsVolume* volume) { file_->SetVolume(volume); }

std::string TTallador40Store::StoreName(int32_t day) const {
  std::string name = name_pattern_;
  const std::size_t at = name.find("%d");
  // Replaces just the first "%d": the pattern "%d.%d" with day 45000 would give "45000.%d", so
  // TTuvo1HitStore names its files through PartName instead.
  if (at != std::string::npos) name.replace(at, 2, std::to_string(day));
  return name;
}

void TTallador40Store::PrepareRead() {
  file_->SetMode(kAfsModeRead);
  file_->SetShare(kAfsShareRead);
}

void TTallador40Store::PrepareWrite() {
  file_->SetMode(kAfsModeReadWrite);
  file_->SetShare(kAfsShareExclusive);
}

void TTallador40Store::Open() {
  file_->Open();
  TAfsStream* stream = file_->Stream();
  if (!stream || !stream->IsBound()) Error("Open", "Unable to acquire store stream.");
  SetStream(stream);
  // A failure from here on undoes both steps, detaching the stream before closing the file it came
  // from, so IsOpen() is false after a raise.
  try {
    uint8_t version[kVersionBytes] = {};
    if (stream->GetSize() == 0) {
      // An empty store read holds no hits; one to be written gets the version.
      if (file_->Mode() != kAfsModeRead) {
        // The version fits in the lowest byte: the file gets 13, 0, 0, 0, which the memcpy below
        // turns back into 13 on a little-endian host.
        version[0] = static_cast<uint8_t>(kMaxVersion);
        stream->Write(version, kVersionBytes);
      }
    } else {
      stream->SetPosition(0);
      stream->Read(version, kVersionBytes);
      int32_t found = 0;
      std::memcpy(&found, version, kVersionBytes);
      if (found > kMaxVersion) {
        throw EStorageVersion(this, "Open",
                              "Storage version " + std::to_string(found) + " not supported.",
                              found);
      }
    }
    TCompressed::Open();
  } catch (...) {
    SetStream(nullptr);
    file_->Close();
    throw;
  }
}

void TTallador40Store::Close() {
  // A closed store may be closed again, which SelectDay relies on. If the base Close raises, the
  // stream is still detached, the file closed and the day forgotten before the exception goes on.
  if (Stream()) {
    try {
      TCompressed::Close();
    } catch (...) {
      SetStream(nullptr);
      file_->Close();
      store_ = kNoStore;
      throw;
    }
    SetStream(nullptr);
  }
  file_->Close();
  store_ = kNoStore;
}

void TTallador40Store::Rewind() {
  // The smaller value keeps an empty store, which has no version, at position 0 instead of 4.
  if (IsOpen()) SetPosition(std::min<int64_t>(kVersionBytes, GetSize()));
}

void TTallador40Store::SelectDay(int32_t day) {
  Close();
  file_->SetName(StoreName(day));
  Open();
  GoToEnd();
  // Set last: Close has reset the number, so a day that fails to open leaves kNoStore rather than
  // the day before.
  store_ = day;
}

double TTallador40Store::GetProgress() const {
  const int64_t size = GetSize();
  return size > 0 ? static_cast<double>(GetPosition()) / static_cast<double>(size) : 0.0;
}

void TTallador40Store::Restore() {
  TAdvAccessStream& inner = *Stream();
  // Peeks at the length in front of the block, then steps back because the base Restore reads the
  // block from its start. A length of 65536 passes; 0, a negative one or 65537 raises.
  const int64_t at = inner.GetPosition();
  uint8_t header[4] = {};
  inner.Read(header, 4);
  int32_t length = 0;
  std::memcpy(&length, header, 4);
  if (length <= 0 || length > kMaxStoredBlock) {
    Error("Restore", "Attempted to restore an invalid sized block.");
  }
  inner.SetPosition(at);
  TCompressed::Restore();
}

namespace {

void TakeStoreBytes(TCompressed& store, void* into, int32_t count) {
  // A null result means the bytes cannot be taken in place, and Read copies them instead.
  if (const uint8_t* at = store.TakeDirect(count)) {
    std::memcpy(into, at, static_cast<std::size_t>(count));
  } else {
    store.Read(into, count);
  }
}

template <class T>
void TakeStoreValue(TCompressed& store, T& value) {
  TakeStoreBytes(store, &value, static_cast<int32_t>(sizeof(T)));  // little-endian hosts
}

void TakeStoreText(TCompressed& store, std::string& text) {
  uint8_t length = 0;
  TakeStoreValue(store, length);
  // The length byte limits a text to 255 bytes. Resizing also drops the text a reused hit held
  // before, so a zero length leaves it empty.
  text.resize(length);
  if (length > 0) TakeStoreBytes(store, text.data(), length);
}

}  // namespace

// The records carry no tags, so order and member types are the format: a changed type shifts
// whatever follows. With seven empty texts a record takes 49 bytes, 42 of numbers and 7 length
// bytes. Keep this in step with TTallador4Hit::Define.
void TTallador40Store::ReadHit(TTallador4Hit& hit) {
  TakeStoreValue(*this, hit.protocol);
  TakeStoreValue(*this, hit.date_time);
  TakeStoreText(*this, hit.source);
  TakeStoreValue(*this, hit.source_address);
  TakeStoreValue(*this, hit.source_port);
  TakeStoreText(*this, hit.destination);
  TakeStoreValue(*this, hit.destination_address);
  TakeStoreValue(*this, hit.destination_port);
  TakeStoreText(*this, hit.resource);
  TakeStoreText(*this, hit.query);
  TakeStoreText(*this, hit.agent);
  TakeStoreText(*this, hit.referrer);
  TakeStoreText(*this, hit.category);
  TakeStoreValue(*this, hit.bytes_in);
  TakeStoreValue(*this, hit.bytes_out);
  TakeStoreValue(*this, hit.duration);
  TakeStoreValue(*this, hit.status);
  TakeStoreValue(*this, hit.content_offset);
}

// Unlike the 4.0 record, this one has no source port, referrer or content offset.
void TTallador40Store::ReadHit(TTuvo1Hit& hit) {
  TakeStoreValue(*this, hit.protocol);
  TakeStoreValue(*this, hit.date_time);
  TakeStoreText(*this, hit.source);
  TakeStoreValue(*this, hit.source_address);
  TakeStoreText(*this, hit.destination);
  TakeStoreValue(*this, hit.destination_address);
  TakeStoreValue(*this, hit.destination_port);
  TakeStoreText(*this, hit.resource);
  TakeStoreText(*this, hit.query);
  TakeStoreText(*this, hit.agent);
  TakeStoreText(*this, hit.category);
  TakeStoreValue(*this, hit.first_bytes);
  TakeStoreValue(*this, hit.second_bytes);
  TakeStoreValue(*this, hit.duration);
  TakeStoreValue(*this, hit.status);
}

// --- TTuvo1HitStore -------------------------------------------------------------

std::string TTuvo1HitStore::PartName(int32_t day, int32_t part) const {
  return std::to_string(day) + "." + std::to_string(part);
}

void TTuvo1HitStore::SelectDay(int32_t day) {
  // Selecting the same day again leaves the position where it is, even if no part was found.
  if (day == StoreNumber()) return;
  Close();
  part_ = -1;
  for (int32_t part = 0; part < kMaxParts; ++part) {
    File().SetName(PartName(day, part));
    try {
      // Open cleans up after a version or block failure, so the next part can be named on the same
      // file object. Day 45000 is tried as "45000.0" up to "45000.63".
      Open();
    } catch (const EAdvanced&) {
      // A part the older edition did not keep: try the next one.
      continue;
    }
    part_ = part;
    GoToEnd();
    break;
  }
  // Close cleared the number, so it is set here for an empty day too; otherwise each call for that
  // day would try the 64 names again.
  SetStoreNumber(day);
}
