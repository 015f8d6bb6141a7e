/*
 * Looks into an old storage to choose one of three conversion roads, then sends every begin, step
 * and end call down that road. First-generation hits are converted one by one, other old storages
 * are copied as bytes, and version-4.0 ones are handed to a delegate. Position and total come from
 * the delegate once it exists, and its outcome is taken over after each call made to it. The
 * source volume stays open only for the first-generation road, since the other two open the path
 * again themselves.
 */
#include "app/modules/StorageFileUpgrades.h"

#include <algorithm>

#include "app/modules/Storage40Upgrades.h"
#include "app/modules/UpgradeHitFills.h"
#include "foundation/collections/EmptyPlaces.h"
#include "foundation/persistence/AdvReaders.h"
#include "foundation/streams/AdvCacheAdapters.h"
#include "foundation/streams/AdvFiles.h"
#include "foundation/support/AdvFileRoutines.h"
#include "foundation/support/AdvFormats.h"
#include "foundation/volumes/AfsEntities.h"
#include "foundation/volumes/Volumes.h"
#include "model/hits/TalladorHits.h"
#include "model/inputs/GenericFiles.h"
#include "model/inputs/Periods.h"
#include "model/storage/StorageInputs.h"
#include "model/storage/StorageParts.h"
#include "model/storage/Storages.h"
#include "upgrades/StorageSettings.h"
#include "upgrades/Tallador40Stores.h"
#include "upgrades/Tuvo1Folders.h"
#include "upgrades/Tuvo1Hits.h"
#include "upgrades/UpgradeErrors.h"

namespace {

// A volume of the class opened read-only on the path; none when it cannot
// be opened.
TRef<TAfsVolume> OpenStorageSourceVolume(TRef<TAfsVolume> volume, const std::string& path) {
  volume->SetName(path);
  volume->SetMode(kAfsModeRead);
  volume->Open();
  return volume;
}

// "_Folders" read in the tagged form.
std::vector<TTuvo1FolderFile> ReadStorageFolders(TAfsVolume& volume) {
  auto file = TAfsEntity::CreateOn<TAfsFile>(&volume, "_Folders");
  file->OpenWithMode(kAfsModeRead, kAfsShareRead);
  std::vector<TTuvo1FolderFile> files;
  try {
    // The reader and its cache live only inside this block, so they are gone before the file
    // beneath them is closed.
    auto adapter = TAdvCacheAdapter::CreateSized(file->Stream(), TAdvCacheAdapter::kDefaultCacheSize);
    TRef<TAdvReader> reader = TAdvFiler::CreateOn<TAdvReader>(adapter.get());
    files = ReadTuvo1Folders(*reader);
  } catch (...) {
    file->Close();
    throw;
  }
  file->Close();
  return files;
}

}  // namespace

TStorageFileUpgrade::TStorageFileUpgrade()
    : periods_(MakeRef<TPeriods>()),
      store_(MakeRef<TTuvo1HitStore>()),
      record_(MakeRef<TTuvo1Hit>()) {}

TStorageFileUpgrade::~TStorageFileUpgrade() { CloseSource(); }

std::string TStorageFileUpgrade::GetName() {
  return Format(DescriptionPattern(), {SourceTitle()});
}

int64_t TStorageFileUpgrade::Position() {
  return delegate_ ? delegate_->Position() : inherited::Position();
}

int64_t TStorageFileUpgrade::Total() {
  return delegate_ ? delegate_->Total() : inherited::Total();
}

void TStorageFileUpgrade::OpenSource() {
  mode_ = TMode::Generation1;
  // Named streams are tried first. A volume that opens but has no "_Folders" is closed and
  // dropped, and the paged container gets its turn.
  if (TNTFSVolume::Accepts(SourcePath())) {
    try {
      source_ = OpenStorageSourceVolume(MakeRef<TNTFSVolume>(), SourcePath());
      // Returning here leaves the volume open, as BeginGeneration1 reads from it.
      if (source_->Exists("_Folders")) return;
      source_->Close();
    } catch (const EAdvanced&) {
      // Not kept in named streams: the paged container is tried next.
    }
    source_ = nullptr;
  }
  source_ = OpenStorageSourceVolume(MakeRef<TVFSVolume>(), SourcePath());
  if (source_->Exists("_Folders")) return;
  // Without "_Folders" or "_Inputs" the file is no storage at all, and nothing is copied.
  if (!source_->Exists("_Inputs")) throw EBackCompat(this, "Open", "No valid storage data found");
  TRef<TStorageSettings> settings = MakeRef<TStorageSettings>();
  try {
    if (!LoadVolumePart(*source_, "", *settings, false)) {
      throw EBackCompat(this, "Open", "Storage header data not found");
    }
  } catch (const EBackCompat&) {
    throw;
  } catch (const EAdvanced&) {
    throw EBackCompat(this, "Open", "Storage header data not found");
  }
  mode_ = settings->version == TStorageSettings::kVersion40 ? TMode::Version40 : TMode::ByteCopy;
  // The header has told all that was needed; the byte copy and the delegate each open the source
  // path on their own.
  CloseSource();
}

void TStorageFileUpgrade::DoBegin() {
  OpenSource();
  switch (mode_) {
    case TMode::Generation1: BeginGeneration1(); break;
    case TMode::ByteCopy: BeginByteCopy(); break;
    case TMode::Version40: BeginVersion40(); break;
  }
}

void TStorageFileUpgrade::BeginGeneration1() {
  LoadVolumePart(*source_, "_Periods", *periods_, false);
  DropEmptyPlaces(*periods_);  // a day stored as nil is passed over
  target_.Create(TargetPath(), Product(), VolumeClass());
  target_.BeginWriting();
  TStorageInputs& inputs = *target_.Storage().Inputs();
  int64_t total = 0;
  for (const TTuvo1FolderFile& file : ReadStorageFolders(*source_)) {
    // A damaged count below 0 counts nothing.
    const int64_t hits = std::max(file.hits, 0);
    inputs.Force(file.path, TGenericFile::ClassInfo())->AddHits(static_cast<uint64_t>(hits));
    total += hits;
  }
  SetTotal(total);
  store_->SetVolume(source_.get());
  store_->PrepareRead();
  // The first day is selected here, so steps can read hits at once. Without days DoActive is false
  // from the start and an empty storage is completed.
  period_ = 0;
  if (periods_->Count() > 0) {
    store_->SelectDay(periods_->GetPeriod(0)->Date());
    store_->Rewind();
  }
  record_ = MakeRef<TTuvo1Hit>();
}

void TStorageFileUpgrade::BeginByteCopy() {
  // The source is opened first, so one that cannot be opened raises before a target file is made.
  source_file_ = TAdvFile::CreateOpen(SourcePath(), TAdvFile::kModeRead, TAdvFile::kShareRead);
  SetTotal(source_file_->GetSize());
  // A new file only: an existing one at the target is never replaced.
  target_file_ = TAdvFile::CreateOpen(TargetPath(), TAdvFile::kModeCreateNew, TAdvFile::kShareNone);
  // Set only after the file was created here. When creation fails because a file already exists,
  // the flag stays false and EndByteCopy does not delete that file.
  target_file_made_ = true;
  buffer_.assign(kCopyPiece, 0);
}

void TStorageFileUpgrade::BeginVersion40() {
  delegate_ = MakeRef<TTallador40to41Upgrade>();
  // Paths and storage settings must be in place before the delegate begins, since it creates its
  // target at once.
  delegate_->SetPaths(SourcePath(), TargetPath());
  delegate_->SetNewStorage(Product(), VolumeClass());
  delegate_->BeginConversion();
  TakeOutcome(*delegate_);
}

bool TStorageFileUpgrade::DoActive() {
  switch (mode_) {
    case TMode::Generation1: return period_ < periods_->Count();
    // The inherited counters belong to this object and drive the copy; an empty source is done
    // without a step.
    case TMode::ByteCopy: return inherited::Position() < inherited::Total();
    case TMode::Version40: {
      const bool active = delegate_->ConversionActive();
      TakeOutcome(*delegate_);
      return active;
    }
  }
  return false;
}

void TStorageFileUpgrade::DoStep() {
  switch (mode_) {
    case TMode::Generation1: StepGeneration1(); break;
    case TMode::ByteCopy: StepByteCopy(); break;
    case TMode::Version40:
      delegate_->ConvertStep();
      TakeOutcome(*delegate_);
      break;
  }
}

void TStorageFileUpgrade::StepGeneration1() {
  // One step converts one hit or selects the next day, never both, so a stop can take effect
  // between any two hits.
  if (store_->HasMore()) {
    store_->ReadHit(*record_);
    FillHitFromTuvo1(*record_, target_.Hit());
    target_.WriteHit();
    AddPosition(1);
    return;
  }
  if (++period_ >= periods_->Count()) return;
  store_->SelectDay(periods_->GetPeriod(period_)->Date());
  store_->Rewind();
}

void TStorageFileUpgrade::StepByteCopy() {
  const int64_t left = inherited::Total() - inherited::Position();
  // A source of 70000 bytes is copied in two steps, 65536 and then 4464.
  const auto step = static_cast<int32_t>(std::min<int64_t>(left, kCopyPiece));
  std::fill(buffer_.begin(), buffer_.end(), uint8_t{0});
  // Exactly `step` bytes or the read raises: a source that shrank fails
  // the copy instead of stepping without end.
  source_file_->Read(buffer_.data(), step);
  target_file_->Write(buffer_.data(), step);
  // The position moves only after the write succeeded, so it counts bytes really handed to the
  // target.
  AddPosition(step);
}

void TStorageFileUpgrade::DoEnd(bool complete) {
  switch (mode_) {
    case TMode::Generation1: EndGeneration1(complete); break;
    case TMode::ByteCopy: EndByteCopy(complete); break;
    case TMode::Version40: EndVersion40(); break;
  }
  // The volume is closed last because the hit store reads through it. If an end raises before this
  // point, the destructor closes it instead.
  CloseSource();
}

void TStorageFileUpgrade::EndGeneration1(bool complete) {
  try {
    store_->Close();
  } catch (...) {
    // Only read: nothing is lost.
  }
  // A failed conversion keeps what it converted; only a stop drops it.
  if (complete || (ConversionFailed() && !Stopped())) {
    target_.Complete();
  } else {
    target_.Drop(true);
  }
}

void TStorageFileUpgrade::EndByteCopy(bool complete) {
  source_file_ = nullptr;
  buffer_.clear();
  // Taking the reference out of the member leaves no half-closed target behind if closing raises.
  TRef<TAdvFile> target = std::move(target_file_);
  try {
    // Only a complete copy is worth flushing; an incomplete one is closed and then deleted, as an
    // open file held unshared could not be.
    if (target && complete) target->Flush();
    if (target) target->Close();
  } catch (...) {
    // A copy that cannot be flushed or closed may lack data, so it is removed before the failure
    // goes on.
    FileDelete(TargetPath());
    throw;
  }
  if (!complete && target_file_made_) FileDelete(TargetPath());
}

void TStorageFileUpgrade::EndVersion40() {
  if (!delegate_) return;
  // The stop is passed on before the end, so the delegate knows of it when it decides about its
  // target.
  if (Stopped()) delegate_->Stop();
  delegate_->EndConversion();
  TakeOutcome(*delegate_);
}

void TStorageFileUpgrade::CloseSource() {
  if (!source_) return;
  // Clearing the member first makes a second call, such as the destructor's, do nothing. Failures
  // are swallowed, as the source was only read.
  TRef<TAfsVolume> source = std::move(source_);
  try {
    source->Close();
  } catch (...) {
  }
}
