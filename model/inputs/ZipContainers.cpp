/*
 * Presents an archive as a parent input whose entries, filtered by a mask, become child inputs
 * carrying their size and modified time. The container and its children share one volume object.
 * Verify opens it just long enough to list the entries, while Open leaves it open until Close.
 */
#include "model/inputs/ZipContainers.h"

#include "foundation/support/AdvStrings.h"
#include "foundation/volumes/ZipVolumes.h"
#include "model/inputs/Redactions.h"
#include "model/selection/AdvMasks.h"

TZipContainer::TZipContainer() : volume_(MakeRef<TZipVolume>()) {}

void TZipContainer::Open() {
  volume_->SetName(Name());
  volume_->Open();
  opened_ = true;
}

void TZipContainer::Close() {
  volume_->Close();
  opened_ = false;
}

bool TZipContainer::Verify() {
  try {
    ReadEntries();
    return true;
  } catch (const std::exception& e) {
    // The user hears why the archive is passed over, and the import checks
    // it again while it fails.
    Issues()->AddFileFailure(e);
    SetEnabled(false);
    return false;
  }
}

void TZipContainer::ReadEntries() {
  volume_->SetName(Name());
  volume_->Open();
  // Null until OpenIterator succeeds, so the handler closes an iterator only when there is one,
  // and before its volume.
  TAfsIterator* iterator = nullptr;
  try {
    TRef<TAdvMask> mask = TAdvMask::Create(mask_);
    iterator = volume_->OpenIterator();
    for (iterator->First(); iterator->More(); iterator->Next()) {
      const TAfsDescriptor* details = iterator->Details();
      if (!mask->Matches(details->Name())) continue;
      auto* entry = static_cast<TZipContained*>(ForceInput(details->Name(), TZipContained::ClassInfo()));
      entry->SetCount(details->Size());
      entry->SetModified(details->Modified());
    }
  } catch (...) {
    if (iterator) volume_->CloseIterator(iterator);
    volume_->Close();
    throw;
  }
  volume_->CloseIterator(iterator);
  volume_->Close();
}

void TZipContainer::GetLocation(std::string& text) const {
  const std::string& name = Name();
  const TInput* parent = Parent();
  // Case is ignored: parent "logs/" and name "Logs/a.zip" give "a.zip". A name outside the parent
  // is shown whole, with its secrets redacted.
  if (parent && name.size() >= parent->Name().size() &&
      StringCompareInsensitive(name.substr(0, parent->Name().size()), parent->Name()) == 0) {
    text = name.substr(parent->Name().size());
  } else {
    text = RedactSecrets(name);
  }
}

// The volume and the open state are not copied here, so the copy keeps its own volume.
void TZipContainer::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = static_cast<const TZipContainer*>(source);
  modified_ = other->modified_;
  mask_ = other->mask_;
}

TAfsVolume* TZipContained::GetVolume() const {
  auto* container = AdvCast<TZipContainer>(Parent());
  if (!container) Error("Volume", "Invalid volume assigned to parent.");
  TZipVolume* volume = container->Volume();
  // A child can ask for the volume before Open or Verify has named it.
  if (volume->Name() != container->Name()) volume->SetName(container->Name());
  return volume;
}
