/*
 * Reads one file of a volume as a stream input. Open takes the volume first and the file second,
 * and Close gives them back in the opposite order; both are held in members, so a failure part way
 * through Open can be undone by Close. Under a folder input the volume is opened through that
 * folder's count, so a file checked during a search joins the session already running. Verify is a
 * trial Open and Close whose success is remembered in verified_.
 */
#include "model/inputs/GenericFiles.h"

#include "foundation/persistence/AdvFilers.h"
#include "foundation/persistence/AdvReaders.h"
#include "foundation/support/AdvDates.h"
#include "foundation/volumes/AfsEntities.h"
#include "model/inputs/GenericFolders.h"
#include "model/inputs/Redactions.h"

TGenericFile::TGenericFile() = default;

TGenericFile::~TGenericFile() {
  try {
    Close();
  } catch (...) {  // a destructor gives no errors back
  }
}

bool TGenericFile::Verify() {
  if (verified_) return true;
  try {
    Open();
    Close();
    verified_ = true;
    return true;
  } catch (const std::exception& failure) {
    try {
      // Open has already undone itself when it fails. This Close matters when closing the file
      // threw, since the volume is then still held.
      Close();
    } catch (const std::exception&) {  // the open failure is what counts
    }
    // The user must hear why the file is passed over: an import that reads
    // nothing of it is no success.
    Issues()->AddFileFailure(failure);
    SetEnabled(false);
    return false;
  }
}

void TGenericFile::Open() {
  TAfsVolume* volume = OpenVolume();
  // Set only after OpenVolume has returned: if that throws, Close finds no volume to give back.
  opened_volume_ = TRef<TAfsVolume>::Linked(volume);
  try {
    entity_ = TAfsEntity::CreateOn<TAfsFile>(volume, GetFileName());
    entity_->OpenWithMode(kAfsModeRead, kAfsShareReadWrite);
    // Volumes that cannot tell a file's time through its handle keep the
    // time their listing gave.
    const double modified = entity_->GetModified();
    if (modified >= 0) modified_ = modified;
    SetChecked(DateNow());
    inherited::Open();
  } catch (...) {
    Close();
    throw;
  }
}

void TGenericFile::Close() {
  if (entity_) {
    // Moved out of the member before it is closed, so after a Close that throws, the next Close
    // skips the file and goes on to the volume.
    TRef<TAfsFile> entity = std::move(entity_);
    entity->Close();
  }
  if (opened_volume_) {
    TRef<TAfsVolume> volume = std::move(opened_volume_);
    CloseVolume(*volume);
  }
}

TAfsVolume* TGenericFile::OpenVolume() {
  if (auto* folder = AdvCast<TGenericFolder>(Parent())) return folder->OpenVolume();
  TAfsVolume* volume = GetVolume();
  volume->Open();
  return volume;
}

void TGenericFile::CloseVolume(TAfsVolume& volume) {
  auto* folder = AdvCast<TGenericFolder>(Parent());
  // Compared by identity: an opening counted by the folder goes back through its count, another
  // volume is closed directly.
  if (folder && folder->GetVolume() == &volume) {
    folder->CloseVolume();
  } else {
    volume.Close();
  }
}

void TGenericFile::Reset() {
  inherited::Reset();
  Issues()->Clear();
}

void TGenericFile::Commit() {
  inherited::Commit();
  Issues()->Clear();
}

void TGenericFile::GetLocation(std::string& text) const {
  const auto* folder = AdvCast<const TGenericFolder>(Parent());
  const std::string& name = Name();
  // With the folder "/logs/" the file "/logs/a.log" gives "a.log".
  if (folder && name.size() >= folder->Name().size() &&
      name.compare(0, folder->Name().size(), folder->Name()) == 0) {
    text = name.substr(folder->Name().size());
  } else {
    text = RedactSecrets(name);
  }
}

TAdvAccessStream* TGenericFile::GetStream() {
  if (!entity_) Error("Stream", "Stream not assigned.");
  return entity_->Stream();
}

TAfsVolume* TGenericFile::GetVolume() const {
  auto* folder = AdvCast<TGenericFolder>(Parent());
  TAfsVolume* volume = folder ? folder->GetVolume() : nullptr;
  if (!volume) Error("Volume", "Invalid volume assigned to parent.");
  return volume;
}

std::string TGenericFile::GetFileName() const {
  const std::string& name = Name();
  const std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

void TGenericFile::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = static_cast<const TGenericFile*>(source);
  // The open file and volume are not copied: an opening belongs to the input that made it.
  modified_ = other->modified_;
  verified_ = other->verified_;
}

void TGenericFile::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Modified").DefineReal(modified_);
  // Peek tells the type of the next stored value, so the extra boolean is consumed only where
  // there is one and the reader stays in step.
  if (IsA<TAdvReader>(&filer) && filer.Peek() == TAdvFilerType::Boolean) {
    filer.Field("Updated").DefineBoolean(verified_);
  }
}
