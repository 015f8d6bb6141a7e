#pragma once

// TStorage: a storage of imported logs, one ".Storage" file that is a volume
// of named files (a paged container, or the named streams of one file on an
// NTFS mount). It owns the volume and what it holds in memory: the inputs,
// the loader, the periods, the twelve reference dictionaries of the hits'
// texts and the import filters.
//
// The volume's files:
//   ""                 the header: this object in the XML form, not
//                      compressed: "Version" 16, "Product", "Loader" (class)
//   "_Periods"         TPeriods           "_Inputs"   TStorageInputs
//   "_Loader"          the loader object  "_Filters"  THitFilters
//   "_Sources", "_Destinations", "_Agents", "_Referers", "_Extensions",
//   "_Keywords", "_HTTPMethods", "_Profiles"           TReference
//   "_Resources", "_Queries"                           TMultiReference
//   "_Resources<n>", "_Queries<n>"   the window of those beginning at n
//   "_SourceIP", "_DestinationIP"                      TIPReference
//   "_Lockfile"        empty; its presence locks the storage
//   "<day>", "+<day>"  the hit and the content store of a day (Stores.h)
// Every part but the header is one tagged object through TCompressed blocks
// (StorageParts.h). Names beginning with "_" and the empty name are parts;
// every other name is a day store.
//
// Use: Open, then Load, Save, an import or an analysis, then Close; opening
// nests in the volume. Between uses everything stays in memory except the
// windows of "_Resources" and "_Queries", which Close releases.
//
// Threads: one user at a time. Reading a hit's texts loads dictionary
// windows and caches texts, so whoever uses a storage (an import, an
// analysis, a view's summaries, a report) holds Use from before its Open to
// after its Close, and a second user waits until the first is done.

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/persistence/AdvPersistents.h"
#include "model/storage/MultiReferences.h"
#include "model/storage/References.h"
#include "model/storage/StorageErrors.h"
#include "model/storage/StorageInputs.h"
#include "model/storage/StorageIterators.h"

class TAdvSet;
class TAfsVolume;
class THitFilters;
class TLoader;
class TPeriods;

class TStorage : public TAdvPersistent {
  ADV_CLASS(TStorage, TAdvPersistent)
  ADV_RAISES(EStorage)

  // The header's "Version" this system writes and reads.
  static constexpr int32_t kVersion = 16;

  // A base TLoader, empty inputs, periods and dictionaries; no volume.
  TStorage();

  // The volume for a storage at `path`: a new `volume_class` object (a
  // TAfsVolume descendant; TVFSVolume when none) when the path lies on an NTFS
  // mount, else a new TVFSVolume; named by the path.
  static TRef<TAfsVolume> NewVolumeFor(const std::string& path, TAdvClass volume_class);
  // The second try of a storage its volume kind cannot read: a TNTFSVolume
  // gives way to a new TVFSVolume, any other volume to a new TNTFSVolume when
  // the path lies on an NTFS mount. False, nothing changed, otherwise.
  bool SwitchVolumeKind();

  const std::string& Path() const { return path_; }
  void SetPath(std::string_view path) { path_.assign(path); }
  const std::string& Product() const { return product_; }
  void SetProduct(std::string_view product) { product_.assign(product); }

  // Owned; also handed to "_Resources" and "_Queries".
  TAfsVolume* Volume() const { return volume_.get(); }
  // Frees the old volume and takes over the caller's reference to the new.
  void SetVolume(TAfsVolume* volume);
  // Owned; never none.
  TLoader* Loader() const { return loader_.get(); }
  // Frees the old loader and takes over the caller's reference to the new
  // (a base TLoader for none). A loader kept unread (below) is given up.
  void SetLoader(TLoader* loader);
  // The class the header names when no loader library here registers it:
  // the storage then works with a plain loader but keeps the stored one
  // unread, its class in the header and its "_Loader" part byte for byte,
  // and writes both back on Save, until SetLoader replaces the loader.
  // Empty when the storage's loader is its own.
  const std::string& KeptLoaderClass() const { return kept_loader_class_; }
  TStorageInputs* Inputs() const { return inputs_.get(); }
  TPeriods* Periods() const { return periods_.get(); }
  THitFilters* Filters() const { return filters_.get(); }
  // Bound to this storage; owned.
  TStorageIterator* Iterator() const { return iterator_.get(); }

  // True when the volume could only be opened for reading, or when a
  // dictionary could not be loaded: new texts would then take the indexes of
  // the lost ones and misname stored hits, so the storage takes no import
  // (BeginUpdate) and is not saved over (Save) until it is emptied
  // (ClearData, CreateNew, Delete) or loads whole again.
  bool ReadOnly() const { return volume_read_only_ || !damage_.empty(); }
  // Why the storage is read-only; empty when it is not.
  std::string ReadOnlyReason() const;
  // The volume holds "_Lockfile"; an import refuses a locked storage.
  bool Locked() const { return locked_; }
  // Creates or deletes "_Lockfile" (the volume is open).
  void SetLocked(bool locked);

  // Raises EStorageVersion "The version of this storage is not supported.".
  [[noreturn]] virtual void VersionError(const std::string& method, int32_t version);
  // Writes one object as the part `name` of the open volume, through
  // TCompressed blocks (compressed) or a cache adapter; the new part replaces
  // the old only when complete. Failures propagate.
  virtual void SavePart(const std::string& name, TAdvPersistent& object, bool compressed);
  // Reads the part into `object` when the volume holds it; a missing part
  // leaves the object as it was. Failures propagate.
  virtual void LoadPart(const std::string& name, TAdvPersistent& object, bool compressed);
  // Writes the header and every part (the volume is open). Every part is
  // tried; then a failure raises naming the parts not written. A storage
  // that is read-only for a lost dictionary is refused.
  virtual void Save();
  // Reads the header (its failure propagates, a version error among them),
  // then every part, each on its own: a part that cannot be read is emptied
  // (a lost dictionary makes the storage read-only), a missing one is left
  // as it was; a storage without periods rebuilds them from its day stores.
  virtual void Load();
  // The storage file exists.
  virtual bool Exists() const;
  // No inputs and no periods.
  virtual bool IsEmpty() const;
  // The stored bytes of all day stores (the periods' sizes).
  virtual int64_t GetSize() const;
  // The inputs' hit counts.
  virtual uint64_t GetHits() const;
  // The inputs' sizes, positive ones only.
  virtual int64_t GetInputSize() const;
  // The inputs' used bytes.
  virtual int64_t GetUsed() const;
  // The volume's description; "Unassigned" without a volume.
  virtual void GetFormatName(std::string& text) const;
  std::string FormatName() const {
    std::string text;
    GetFormatName(text);
    return text;
  }
  // Begins an update on every dictionary, in the order of the import. A
  // read-only storage is refused.
  virtual void BeginUpdate();
  // Ends them in the reverse order; the multi-window dictionaries save their
  // windows, so the volume is open.
  virtual void EndUpdate();
  // Names the volume by Path and opens it read-write, else read-only (when
  // the file could not be opened for writing); "The storage does not exist."
  // when the file is missing. Locked is read from the volume. A storage file
  // opened for writing is made private to its owner (mode 0600): its inputs
  // may hold passwords.
  virtual void Open();
  // Closes one level of the volume's nested open and releases the windows of
  // "_Queries" and "_Resources".
  virtual void Close();
  // The loader's Reset, inputs and periods emptied, every dictionary cleared;
  // the filters stay.
  virtual void Clear();
  // Deletes the storage file, then Clear.
  virtual void Delete();
  // Every file of the volume gone, periods emptied, every input reset, the
  // loader reset, every dictionary cleared: the inputs stay, the data goes.
  virtual void ClearData();
  // Creates the storage file anew (emptied when it exists), then Clear. The
  // volume stays open.
  virtual void CreateNew();
  // The periods recounted from the day stores of the open volume: a day's
  // size is the bytes of its hit and content stores.
  virtual void RebuildPeriods();
  // As RebuildPeriods, except that the stores of the given days are deleted
  // instead of counted.
  virtual void RemoveDays(const TAdvSet& days);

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

  // Held by the one user of the storage, on the thread that uses it, from
  // before Open to after Close; another user waits here.
  [[nodiscard]] std::unique_lock<std::mutex> Use() { return std::unique_lock<std::mutex>(use_); }

  // Path, a clone of the loader, inputs, periods, ReadOnly, Product, filters
  // and Locked; not the volume and not the dictionaries.
  void Assign(const TAdvObject* source) override;
  // "Version", "Product", "Loader" (the header).
  void Define(TAdvFiler& filer) override;
  // The header is written and read in the XML form.
  void SaveToStream(TAdvStream* stream) override;
  void LoadFromStream(TAdvStream* stream) override;

 protected:
  ~TStorage() override;

 private:
  // One dictionary part: its name and object.
  struct TDictionaryPart {
    const char* name;
    TAdvPersistent* object;
  };
  // The dictionaries in the order of their parts.
  std::vector<TDictionaryPart> DictionaryParts() const;
  // The volume, or "Volume not assigned." from `method`.
  TAfsVolume& RequireVolume(const char* method) const;
  // Makes the storage file private to its owner; a file of another owner is
  // left as it is.
  void MakeFilePrivate();
  // The walk of RebuildPeriods and RemoveDays: deletes the stores of `days`
  // (none when null) and counts the others.
  void CountStores(const TAdvSet* days);
  void LoadDictionaries();
  // The loader's class from the header's "Loader": replaced when the stored
  // name differs and names a registered loader class; kept unread when it
  // names no registered class.
  void TakeLoaderClass(const std::string& name);
  // "_Loader": read into the loader, or kept as stored while the loader is
  // kept unread.
  void LoadLoader();
  void SaveLoader();
  void ForgetKeptLoader();

  std::mutex use_;
  std::string path_;
  // The loader kept unread (KeptLoaderClass): its class and, when the volume
  // held one, its "_Loader" part as stored.
  std::string kept_loader_class_;
  std::string kept_loader_part_;
  bool kept_loader_has_part_ = false;
  std::string product_;
  TRef<TAfsVolume> volume_;
  TRef<TLoader> loader_;
  TRef<TStorageInputs> inputs_;
  TRef<TPeriods> periods_;
  TRef<THitFilters> filters_;
  TRef<TStorageIterator> iterator_;
  // The storage's own count of nested opens: only the first decides
  // whether the volume is read-only.
  int32_t open_count_ = 0;
  bool volume_read_only_ = false;
  bool locked_ = false;
  // The parts lost on the last load (a dictionary's name and the error);
  // empty when the storage loaded whole.
  std::string damage_;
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
