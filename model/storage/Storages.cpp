#include "model/storage/Storages.h"

#include "foundation/volumes/AfsEntities.h"
#include "model/storage/StorageParts.h"

TStorage::TStorage()
    : sources_(new TReference()),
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
      destination_ip_(new TIPReference()) {}

TStorage::~TStorage() {
  resources_->SetVolume(nullptr);
  queries_->SetVolume(nullptr);
}

void TStorage::SetVolume(TAfsVolume* volume) {
  volume_.reset(volume);
  resources_->SetVolume(volume);
  queries_->SetVolume(volume);
}

void TStorage::SavePart(const std::string& name, TAdvPersistent& object, bool compressed) {
  if (!volume_) Error("SavePart", "Volume not assigned.");
  SaveVolumePart(*volume_, name, object, compressed);
}

void TStorage::LoadPart(const std::string& name, TAdvPersistent& object, bool compressed) {
  if (!volume_) Error("LoadPart", "Volume not assigned.");
  LoadVolumePart(*volume_, name, object, compressed);
}

void TStorage::BeginUpdate() {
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

void TStorage::ClearDictionaries() {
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
