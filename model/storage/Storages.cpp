/*
 * Sets up a storage's in-memory objects, chooses and swaps its volume, and moves its header and
 * named parts through that volume. The volume pointer is shared with the two multi-window
 * dictionaries, so every change of volume goes through SetVolume. The header is described once, in
 * Define, for both writing and reading; on reading it also settles which loader the storage works
 * with. A loader class that is not registered is remembered by name beside a working loader, and
 * that name is what the header then carries. Import updates bracket all twelve dictionaries and
 * are refused while damage is recorded.
 */
#include "model/storage/Storages.h"

#include "foundation/documents/AdvXMLFilers.h"
#include "foundation/objects/AsciiCase.h"
#include "foundation/objects/ResetWatches.h"
#include "foundation/persistence/AdvFactories.h"
#include "foundation/persistence/AdvReaders.h"
#include "foundation/support/AdvFileRoutines.h"
#include "foundation/volumes/Volumes.h"
#include "model/inputs/Periods.h"
#include "model/loaders/Loaders.h"
#include "model/selection/HitFilters.h"
#include "model/storage/StorageParts.h"

TStorage::TStorage()
    : loader_(MakeRef<TLoader>()),
      inputs_(MakeRef<TStorageInputs>()),
      periods_(MakeRef<TPeriods>()),
      filters_(MakeRef<THitFilters>()),
      sources_(new TReference()),
      destinations_(new TReference()),
      agents_(new TReference()),
      referers_(new TReference()),
      extensions_(new TReference()),
      keywords_(new TReference()),
      http_methods_(new TReference()),
      profiles_(new TReference()),
      resources_(TMultiReference::CreateNamed("_Resources")),
      queries_(TMultiReference::CreateNamed("_Queries")),
      source_ip_(new TIPReference()),
      destination_ip_(new TIPReference()) {
  // Made in the body, once all the members it could reach through this storage exist.
  iterator_ = TStorageIterator::CreateOn(this);
}

TStorage::~TStorage() {
  // The storages dock borrows the storage it shows: it lets go first.
  NotifyReset(this, TResetKind::Freed);
  // The iterator is bound to this storage and the two dictionaries hold the bare volume pointer,
  // so both ties are cut before the members are released.
  iterator_.reset();
  resources_->SetVolume(nullptr);
  queries_->SetVolume(nullptr);
}

TRef<TAfsVolume> TStorage::NewVolumeFor(const std::string& path, TAdvClass volume_class) {
  TRef<TAfsVolume> volume;
  // The class must pass both tests: a TAfsVolume descendant, which makes the static_cast below
  // valid, and a path that TNTFSVolume accepts. Otherwise the class asked for is ignored and a
  // TVFSVolume is made.
  if (volume_class && volume_class->InheritsFrom(TAfsVolume::ClassInfo()) &&
      TNTFSVolume::Accepts(path)) {
    volume.reset(static_cast<TAfsVolume*>(volume_class->CreateInstance()));
  } else {
    volume = MakeRef<TVFSVolume>();
  }
  volume->SetName(path);
  return volume;
}

// A TNTFSVolume turns into a TVFSVolume without a look at the path; the other direction needs a
// path that TNTFSVolume accepts. Calling it twice on such a path therefore returns to the first
// kind.
bool TStorage::SwitchVolumeKind() {
  TRef<TAfsVolume> volume;
  if (IsA<TNTFSVolume>(volume_.get())) {
    volume = MakeRef<TVFSVolume>();
  } else if (TNTFSVolume::Accepts(path_)) {
    volume = MakeRef<TNTFSVolume>();
  } else {
    return false;
  }
  volume->SetName(path_);
  // The count belongs to the volume being replaced; the new one has not been opened yet.
  open_count_ = 0;
  SetVolume(volume.release());
  return true;
}

// Takes ownership through volume_, while the dictionaries get the same pointer to read and write
// their windows. Setting volume_ alone would leave them on the old volume.
void TStorage::SetVolume(TAfsVolume* volume) {
  volume_.reset(volume);
  resources_->SetVolume(volume);
  queries_->SetVolume(volume);
}

// A null loader becomes a plain TLoader, so loader_ can be used without a test. Dropping the kept
// loader here means that code wanting to retain one must set its fields after this call, as Assign
// does.
void TStorage::SetLoader(TLoader* loader) {
  loader_.reset(loader ? loader : new TLoader());
  ForgetKeptLoader();
}

void TStorage::ForgetKeptLoader() {
  kept_loader_class_.clear();
  kept_loader_part_.clear();
  kept_loader_has_part_ = false;
}

TAfsVolume& TStorage::RequireVolume(const char* method) const {
  if (!volume_) Error(method, "Volume not assigned.");
  return *volume_;
}

std::string TStorage::ReadOnlyReason() const {
  // Damage is reported ahead of a read-only volume, so the error from BeginUpdate names the lost
  // parts even when both hold.
  if (!damage_.empty()) return "Parts of the storage could not be read (" + damage_ + ").";
  if (volume_read_only_) return "The storage file could only be opened for reading.";
  return {};
}

[[noreturn]] void TStorage::VersionError(const std::string& method, int32_t version) {
  throw EStorageVersion(this, method, "The version of this storage is not supported.", version);
}

void TStorage::SavePart(const std::string& name, TAdvPersistent& object, bool compressed) {
  SaveVolumePart(RequireVolume("SavePart"), name, object, compressed);
}

// The result of LoadVolumePart is dropped, so a caller cannot tell a missing part from one that
// was read.
void TStorage::LoadPart(const std::string& name, TAdvPersistent& object, bool compressed) {
  LoadVolumePart(RequireVolume("LoadPart"), name, object, compressed);
}

bool TStorage::Exists() const { return FileExists(path_); }

bool TStorage::IsEmpty() const { return inputs_->Count() == 0 && periods_->Count() == 0; }

int64_t TStorage::GetSize() const { return periods_->GetSize(); }

uint64_t TStorage::GetHits() const { return inputs_->GetHits(); }

int64_t TStorage::GetInputSize() const { return inputs_->GetSize(); }

int64_t TStorage::GetUsed() const { return inputs_->GetUsed(); }

void TStorage::GetFormatName(std::string& text) const {
  // The two known kinds describe themselves; another kind of volume falls back to its class name.
  if (auto* vfs = AdvCast<TVFSVolume>(volume_.get())) {
    text = vfs->GetDescription();
  } else if (auto* ntfs = AdvCast<TNTFSVolume>(volume_.get())) {
    text = ntfs->GetDescription();
  } else if (volume_) {
    text = volume_->ClassName();
  } else {
    text = "Unassigned";
  }
}

void TStorage::BeginUpdate() {
  // Checked before the first dictionary starts its update, so a refusal leaves none of them half
  // begun and needs no EndUpdate.
  if (!damage_.empty()) Error("BeginUpdate", ReadOnlyReason());
  sources_->BeginUpdate();
  destinations_->BeginUpdate();
  agents_->BeginUpdate();
  extensions_->BeginUpdate();
  keywords_->BeginUpdate();
  referers_->BeginUpdate();
  resources_->BeginUpdate();
  queries_->BeginUpdate();
  http_methods_->BeginUpdate();
  profiles_->BeginUpdate();
  source_ip_->BeginUpdate();
  destination_ip_->BeginUpdate();
}

void TStorage::EndUpdate() {
  destination_ip_->EndUpdate();
  source_ip_->EndUpdate();
  profiles_->EndUpdate();
  http_methods_->EndUpdate();
  queries_->EndUpdate();
  resources_->EndUpdate();
  referers_->EndUpdate();
  keywords_->EndUpdate();
  extensions_->EndUpdate();
  agents_->EndUpdate();
  destinations_->EndUpdate();
  sources_->EndUpdate();
}

// The names are those of the files in the volume, so changing one would cut existing storages off
// from that dictionary. The pointers are borrowed and last as long as this storage's dictionaries.
std::vector<TStorage::TDictionaryPart> TStorage::DictionaryParts() const {
  return {{"_Sources", sources_.get()},      {"_Destinations", destinations_.get()},
          {"_Agents", agents_.get()},        {"_Referers", referers_.get()},
          {"_Extensions", extensions_.get()}, {"_Resources", resources_.get()},
          {"_Queries", queries_.get()},      {"_Keywords", keywords_.get()},
          {"_SourceIP", source_ip_.get()},   {"_DestinationIP", destination_ip_.get()},
          {"_HTTPMethods", http_methods_.get()}, {"_Profiles", profiles_.get()}};
}

void TStorage::ClearDictionaries() {
  // These eight share the type TReference and fit one list; the multi-window and IP dictionaries
  // have other types and are cleared one by one.
  for (TReference* reference : {sources_.get(), destinations_.get(), agents_.get(),
                                referers_.get(), extensions_.get(), keywords_.get(),
                                http_methods_.get(), profiles_.get()}) {
    reference->Clear();
  }
  resources_->Clear();
  queries_->Clear();
  source_ip_->Clear();
  destination_ip_->Clear();
}

void TStorage::Clear() {
  loader_->Reset();
  inputs_->Clear();
  periods_->Clear();
  ClearDictionaries();
}

void TStorage::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* storage = AdvCast<TStorage>(source);
  // A source of another class contributes only what the inherited Assign takes from it.
  if (!storage) return;
  path_ = storage->path_;
  // Must come before the three kept_loader_ lines: SetLoader clears those fields, so the reverse
  // order would lose the source's unread loader.
  SetLoader(AdvClone(storage->loader_.get()));
  kept_loader_class_ = storage->kept_loader_class_;
  kept_loader_part_ = storage->kept_loader_part_;
  kept_loader_has_part_ = storage->kept_loader_has_part_;
  inputs_->Assign(storage->inputs_.get());
  periods_->Assign(storage->periods_.get());
  volume_read_only_ = storage->volume_read_only_;
  damage_ = storage->damage_;
  product_ = storage->product_;
  filters_->Assign(storage->filters_.get());
  locked_ = storage->locked_;
}

void TStorage::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  // Starts at kVersion so that a writer stores 16. A reader replaces it with the stored number,
  // and a header with 13, for instance, raises here before Product or Loader is touched.
  int32_t version = kVersion;
  filer.Field("Version").DefineInteger(version);
  if (version != kVersion) VersionError("Define", version);
  filer.Field("Product").DefineString(product_);
  std::string loader = kept_loader_class_.empty() ? loader_->ClassName() : kept_loader_class_;
  filer.Field("Loader").DefineString(loader);
  // Only a reader may change the loader; writing the header leaves the storage as it is.
  if (IsA<TAdvReader>(&filer)) TakeLoaderClass(loader);
}

void TStorage::TakeLoaderClass(const std::string& name) {
  ForgetKeptLoader();
  // The same class, in any letter case, keeps the present loader object and its settings.
  if (AsciiEqualsIgnoreCase(name, loader_->ClassName())) return;
  TAdvClass loader_class = Factory().GetClass(name);
  if (!loader_class) {
    // The loader library that registers it is missing here: its settings
    // must survive until it is back.
    kept_loader_class_ = name;
    return;
  }
  // A registered class that is no loader is passed over: the present loader stays and no name is
  // kept. The test also makes the cast below valid.
  if (!loader_class->InheritsFrom(TLoader::ClassInfo())) return;
  SetLoader(static_cast<TLoader*>(loader_class->CreateInstance()));
}

// Overridden together with LoadFromStream so that both use the XML filer classes; changing one
// alone would make the header unreadable to the other.
void TStorage::SaveToStream(TAdvStream* stream) {
  SaveToStreamWith(stream, &TAdvXMLWriter::ClassInfo());
}

void TStorage::LoadFromStream(TAdvStream* stream) {
  LoadFromStreamWith(stream, &TAdvXMLReader::ClassInfo());
}
