// TStorage: opening and closing its volume, loading and saving its parts,
// the lock and the walks over its day stores.

#include <exception>

#include "foundation/collections/AdvSets.h"
#include "foundation/collections/EmptyPlaces.h"
#include "foundation/volumes/Volumes.h"
#include "model/DroppedItems.h"
#include "model/ModelContext.h"
#include "model/inputs/Periods.h"
#include "model/loaders/Loaders.h"
#include "model/selection/HitFilters.h"
#include "model/storage/StorageParts.h"
#include "model/storage/Storages.h"
#include "platform/Files.h"

namespace {

constexpr const char* kLockfile = "_Lockfile";
constexpr uint32_t kPrivateFileMode = 0600;

// Runs `step`; answers the message of its failure, empty when it succeeded.
template <class Step>
std::string Attempt(Step&& step) {
  try {
    step();
    return {};
  } catch (const std::exception& e) {
    // Callers take an empty answer for success, so an exception without text must still yield some
    // words.
    std::string message = e.what();
    return message.empty() ? "unknown error" : message;
  }
}

}  // namespace

void TStorage::Open() {
  TAfsVolume& volume = RequireVolume("Open");
  // A nested open is only passed on and counted: the volume keeps the name and mode that the first
  // open chose.
  if (open_count_ > 0) {
    volume.Open();
    ++open_count_;
    return;
  }
  volume.SetName(path_);
  if (!volume.VolumeExists()) Error("Open", "The storage does not exist.");
  volume_read_only_ = false;
  volume.SetMode(kAfsModeReadWrite);
  // Read-write is tried first, and any failure leads to a second try for reading only. If that one
  // throws too, the exception leaves Open with open_count_ still 0.
  if (!Attempt([&] { volume.Open(); }).empty()) {
    volume_read_only_ = true;
    volume.SetMode(kAfsModeRead);
    volume.Open();
  }
  open_count_ = 1;
  if (!volume_read_only_) MakeFilePrivate();
  locked_ = volume.Exists(kLockfile);
}

void TStorage::Close() {
  TAfsVolume& volume = RequireVolume("Close");
  // Each call closes the volume once, matching the nested opens, but the two parts are released
  // only with the last. After two opens, the first Close takes the count from 2 to 1 and the
  // second from 1 to 0, releasing both before the volume closes.
  if (open_count_ > 0 && --open_count_ == 0) {
    queries_->Release();
    resources_->Release();
  }
  volume.Close();
}

void TStorage::MakeFilePrivate() {
  platform::FileHandle handle = platform::kInvalidFile;
  // A volume of neither class, or one without its file, leaves the handle invalid, and the mode is
  // then not touched.
  if (auto* vfs = AdvCast<TVirtualVolume>(volume_.get())) {
    if (vfs->File()) handle = vfs->File()->Handle();
  } else if (auto* streams = AdvCast<TStreamVolume>(volume_.get())) {
    if (streams->Host()) handle = streams->Host()->Handle();
  }
  // A file of another owner cannot be changed and is left as it is.
  if (handle != platform::kInvalidFile) platform::SetFileMode(handle, kPrivateFileMode);
}

void TStorage::SetLocked(bool locked) {
  TAfsVolume& volume = RequireVolume("SetLocked");
  // The volume is asked, not locked_, so repeating a call changes nothing on disk. Since locked_
  // is set last, a failed create or delete leaves it as it was.
  const bool present = volume.Exists(kLockfile);
  if (locked && !present) {
    TRef<TAfsFile> file = TAfsEntity::CreateOn<TAfsFile>(&volume, kLockfile);
    // Nothing is written: the lock is the mere existence of this entry, which Open and Load test.
    file->OpenWithMode(kAfsModeCreate, kAfsShareExclusive);
    file->Close();
  } else if (!locked && present) {
    volume.Delete(kLockfile);
  }
  locked_ = locked;
}

void TStorage::Load() {
  TAfsVolume& volume = RequireVolume("Load");
  // Days, inputs (a folder's too), their issues and filters stored as nil
  // are left out, with one warning.
  TDroppedPlaces dropped;
  // The header is loaded outside Attempt, so its failure ends the load, while the parts after it
  // recover from theirs.
  LoadPart("", *this, false);
  if (!Attempt([&] { LoadPart("_Periods", *periods_, true); }).empty()) periods_->Clear();
  DropEmptyPlaces(*periods_);
  // An empty list, whether stored so, unreadable or emptied by the drop above, is counted anew
  // from the day stores. A rebuild that fails midway is cleared, so no partial counts remain.
  if (periods_->Count() == 0 && !Attempt([&] { RebuildPeriods(); }).empty()) periods_->Clear();
  if (!Attempt([&] { LoadPart("_Inputs", *inputs_, true); }).empty()) inputs_->Clear();
  DropEmptyPlaces(*inputs_);
  LoadLoader();
  LoadDictionaries();
  Attempt([&] { LoadPart("_Filters", *filters_, true); });
  ReportDroppedItems("storage", path_, dropped.Count());
  locked_ = volume.Exists(kLockfile);
}

void TStorage::LoadLoader() {
  // With a kept loader class, the part stays as raw bytes and loader_ is left alone; Save later
  // writes those same bytes back.
  if (kept_loader_class_.empty()) {
    if (!Attempt([&] { LoadPart("_Loader", *loader_, true); }).empty()) loader_->Reset();
    return;
  }
  kept_loader_part_.clear();
  kept_loader_has_part_ = false;
  // A part that cannot be read is not written back: the volume keeps it.
  Attempt([&] {
    kept_loader_has_part_ =
        LoadVolumePartBytes(RequireVolume("Load"), "_Loader", kept_loader_part_);
  });
}

void TStorage::SaveLoader() {
  SaveVolumePartBytes(RequireVolume("Save"), "_Loader", kept_loader_part_);
}

// One unreadable dictionary does not stop the others: it is emptied and its failure is added to
// damage_. While damage_ holds text, Save refuses, so the emptied dictionary cannot replace the
// stored one.
void TStorage::LoadDictionaries() {
  damage_.clear();
  for (const TDictionaryPart& part : DictionaryParts()) {
    const std::string failure = Attempt([&] { LoadPart(part.name, *part.object, true); });
    if (failure.empty()) continue;
    if (auto* multi = AdvCast<TMultiReference>(part.object)) {
      multi->Clear();
    } else {
      // The cast is unchecked: a listed object that is not a TMultiReference must be a TReference.
      static_cast<TReference*>(part.object)->Clear();
    }
    if (!damage_.empty()) damage_ += "; ";
    damage_ += std::string(part.name) + ": " + failure;
  }
  if (!damage_.empty()) {
    ModelContext().ReportProblem("The storage " + path_ + " is read-only: " + ReadOnlyReason());
  }
}

// Every part is tried even after one has failed, and a single error at the end names them all. If
// the header and _Inputs fail, it lists "the header, _Inputs" with the message of the header's
// failure only.
void TStorage::Save() {
  RequireVolume("Save");
  if (!damage_.empty()) Error("Save", ReadOnlyReason());
  std::string failed;
  std::string first_failure;
  auto note = [&](const std::string& name, const std::string& failure) {
    if (failure.empty()) return;
    if (!failed.empty()) failed += ", ";
    failed += name.empty() ? "the header" : name;
    if (first_failure.empty()) first_failure = failure;
  };
  auto save = [&](const std::string& name, TAdvPersistent& object, bool compressed) {
    note(name, Attempt([&] { SavePart(name, object, compressed); }));
  };
  save("", *this, false);
  save("_Periods", *periods_, true);
  save("_Inputs", *inputs_, true);
  if (kept_loader_class_.empty()) {
    save("_Loader", *loader_, true);
  } else if (kept_loader_has_part_) {
    note("_Loader", Attempt([&] { SaveLoader(); }));
  }
  for (const TDictionaryPart& part : DictionaryParts()) save(part.name, *part.object, true);
  save("_Filters", *filters_, true);
  if (!failed.empty()) {
    Error("Save", "Unable to save " + failed + " of the storage: " + first_failure);
  }
}

void TStorage::Delete() {
  TAfsVolume& volume = RequireVolume("Delete");
  volume.SetName(path_);
  volume.DeleteVolume();
  // With the count at zero, the next Open takes the full road of a first open.
  open_count_ = 0;
  damage_.clear();
  locked_ = false;
  Clear();
}

void TStorage::ClearData() {
  TAfsVolume& volume = RequireVolume("ClearData");
  // Formatting comes first: if it throws, the parts in memory have not been cleared.
  volume.Format();
  periods_->Clear();
  inputs_->ResetAll();
  loader_->Reset();
  ClearDictionaries();
  damage_.clear();
  locked_ = false;
}

void TStorage::CreateNew() {
  TAfsVolume& volume = RequireVolume("CreateNew");
  volume.SetName(path_);
  volume.SetMode(kAfsModeCreate);
  volume.Open();
  // Later nested opens must not empty the volume again.
  volume.SetMode(kAfsModeReadWrite);
  // Creating counts as the first open, so it needs a matching Close.
  open_count_ = 1;
  volume_read_only_ = false;
  damage_.clear();
  locked_ = false;
  MakeFilePrivate();
  Clear();
}

void TStorage::RebuildPeriods() { CountStores(nullptr); }

void TStorage::RemoveDays(const TAdvSet& days) { CountStores(&days); }

// Without a set, the size of each store walked goes to periods_. With one, the stores of its days
// are deleted instead: for the set {5} and stores of days 5 and 6, the first is doomed and the
// second counted.
void TStorage::CountStores(const TAdvSet* days) {
  TAfsVolume& volume = RequireVolume("RebuildPeriods");
  // Stores are deleted after the walk: the volume must not change under it.
  std::vector<std::string> doomed;
  periods_->BeginUpdate();
  try {
    iterator_->Start();
    for (iterator_->First(); iterator_->More(); iterator_->Next()) {
      const int32_t day = iterator_->GetDay();
      if (days && days->Contains(day)) {
        doomed.push_back(iterator_->GetName());
      } else {
        periods_->AddSize(day, iterator_->GetStoreSize());
      }
    }
    iterator_->Stop();
    for (const std::string& name : doomed) volume.Delete(name);
  } catch (...) {
    // Failures of the walk and of the deletions both come here, so BeginUpdate is paired with
    // EndUpdate on either way out.
    iterator_->Stop();
    periods_->EndUpdate();
    throw;
  }
  periods_->EndUpdate();
}
