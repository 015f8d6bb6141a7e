#pragma once

// TStorage: a storage of imported logs, one volume of named files (parts and
// day stores). This unit holds the volume, the twelve reference dictionaries
// of the hits' texts, their update and the part writer and reader; inputs,
// periods, the loader, filters and the storage's own load and save come with
// the storage's other parts.
//
// Dictionaries and their parts: "_Sources", "_Destinations", "_Agents",
// "_Referers", "_Extensions", "_Keywords", "_HTTPMethods", "_Profiles"
// (TReference); "_Resources", "_Queries" (TMultiReference, which saves its
// windows as parts of their own); "_SourceIP", "_DestinationIP"
// (TIPReference).

#include <string>
#include <string_view>

#include "foundation/persistence/AdvPersistents.h"
#include "model/storage/MultiReferences.h"
#include "model/storage/References.h"
#include "model/storage/StorageErrors.h"

class TAfsVolume;

class TStorage : public TAdvPersistent {
  ADV_CLASS(TStorage, TAdvPersistent)
  ADV_RAISES(EStorage)

  TStorage();

  const std::string& Path() const { return path_; }
  void SetPath(std::string_view path) { path_.assign(path); }

  // Owned; also handed to "_Resources" and "_Queries".
  TAfsVolume* Volume() const { return volume_.get(); }
  // Frees the old volume and takes over the caller's reference to the new.
  void SetVolume(TAfsVolume* volume);

  // Writes one object as the part `name` of the volume (open), through
  // TCompressed blocks (compressed) or a cache adapter; the new part replaces
  // the old only when complete. Failures propagate.
  virtual void SavePart(const std::string& name, TAdvPersistent& object, bool compressed);
  // Reads the part into `object` when the volume holds it; a missing part
  // leaves the object as it was.
  virtual void LoadPart(const std::string& name, TAdvPersistent& object, bool compressed);

  // Begins an update on every dictionary, in the order of the import.
  virtual void BeginUpdate();
  // Ends them in the reverse order; the multi-window dictionaries save their
  // windows, so the volume is open.
  virtual void EndUpdate();
  // Every dictionary emptied.
  void ClearDictionaries();

  TReference* Sources() const { return sources_.get(); }
  TReference* Destinations() const { return destinations_.get(); }
  TReference* Agents() const { return agents_.get(); }
  TReference* Referers() const { return referers_.get(); }
  TReference* Extensions() const { return extensions_.get(); }
  TReference* Keywords() const { return keywords_.get(); }
  TReference* HTTPMethods() const { return http_methods_.get(); }
  TReference* Profiles() const { return profiles_.get(); }
  TMultiReference* Resources() const { return resources_.get(); }
  TMultiReference* Queries() const { return queries_.get(); }
  TIPReference* SourceIP() const { return source_ip_.get(); }
  TIPReference* DestinationIP() const { return destination_ip_.get(); }

 protected:
  ~TStorage() override;

 private:
  std::string path_;
  TRef<TAfsVolume> volume_;
  TRef<TReference> sources_;
  TRef<TReference> destinations_;
  TRef<TReference> agents_;
  TRef<TReference> referers_;
  TRef<TReference> extensions_;
  TRef<TReference> keywords_;
  TRef<TReference> http_methods_;
  TRef<TReference> profiles_;
  TRef<TMultiReference> resources_;
  TRef<TMultiReference> queries_;
  TRef<TIPReference> source_ip_;
  TRef<TIPReference> destination_ip_;
};
