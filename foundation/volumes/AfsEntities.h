#pragma once

// The abstract file system: named files read and written without knowing
// where they live (a folder, a paged container file, an archive, a server).
//
// A volume (TAfsVolume) implements a fixed set of operations on files named by
// text and on open files named by an opaque handle that only the volume
// interprets. An entity (TAfsEntity) is a named file or folder bound to a
// volume; its stream (TAfsStream) is the access stream callers read and write.
//
// Calling order: make the volume, set its name (and mode, allocation), Open
// it; make entities with CreateOn and open them with OpenWithMode or OpenFile;
// read and write through the entity's Stream; Close each entity; Close the
// volume. Iterating: OpenIterator, First, while More: Current or Details,
// Next; CloseIterator.
//
// Threads: an entity and its stream belong to one thread at a time; whether a
// volume may be shared is the volume's own business (see its unit).

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/collections/AdvLists.h"
#include "foundation/objects/AdvIterators.h"
#include "foundation/persistence/AdvHashes.h"
#include "foundation/streams/AdvStreams.h"

ADV_EXCEPTION(EAfs, EAdvanced);

class TAfsEntity;
class TAfsIterator;

// A volume's handle of an open file; wide enough for a pointer or a system
// file handle. Its meaning belongs to the volume that gave it.
using TAfsHandle = std::uintptr_t;

// The mode of an open (and the volume's own mode).
inline constexpr uint8_t kAfsModeRead = 0;       // the file must exist
inline constexpr uint8_t kAfsModeReadWrite = 1;  // created when missing, content kept
inline constexpr uint8_t kAfsModeCreate = 2;     // created, or emptied
// What others may do with a file while it is open.
inline constexpr uint8_t kAfsShareExclusive = 0;
inline constexpr uint8_t kAfsShareRead = 1;
inline constexpr uint8_t kAfsShareReadWrite = 2;

// The base of every class of the abstract file system: a named hash item whose
// errors raise EAfs.
class TAfsObject : public TAdvStringHashable {
  ADV_CLASS(TAfsObject, TAdvStringHashable)
  ADV_RAISES(EAfs)
};

// A place that holds files. The operations without a body here are abstract:
// calling them on a volume that does not implement them raises the
// abstract-call error (EAdvanced, "Abstract Error"). Name is the volume's
// location (a folder, a container path, a host file, a server).
class TAfsVolume : public TAfsObject {
  ADV_CLASS(TAfsVolume, TAfsObject)

  uint8_t Mode() const { return mode_; }
  void SetMode(uint8_t mode) { mode_ = mode; }

  // The allocation unit in bytes; 0 in the base.
  virtual int32_t GetAllocation() { return 0; }
  // Raises "Cannot set allocation unit size." in the base.
  virtual void SetAllocation(int32_t size);
  // Do nothing in the base.
  virtual void Open() {}
  virtual void Format() {}
  virtual void Close() {}
  virtual void DeleteVolume() {}
  virtual bool VolumeExists();

  // Opens the file `name` with an AFS mode and share; the handle is given back
  // with CloseFile.
  virtual TAfsHandle OpenFile(const std::string& name, uint8_t mode, uint8_t share);
  virtual void Read(TAfsHandle handle, void* buffer, int32_t count);
  virtual void Write(TAfsHandle handle, const void* buffer, int32_t count);
  virtual void CloseFile(TAfsHandle handle);
  // The last-write time as a date-time value; -1 when the volume cannot tell.
  virtual double GetFileModified(TAfsHandle handle);
  virtual void SetFileModified(TAfsHandle handle, double modified);
  virtual int64_t GetFileSize(TAfsHandle handle);
  virtual int64_t GetFilePosition(TAfsHandle handle);
  virtual void SetPosition(TAfsHandle handle, int64_t position);

  virtual bool Exists(const std::string& name);
  virtual void Rename(const std::string& old_name, const std::string& new_name);
  virtual void Delete(const std::string& name);

  // A new iterator over the volume's entries; the caller owns it and gives it
  // back with CloseIterator, which frees it.
  virtual TAfsIterator* OpenIterator();
  virtual void CloseIterator(TAfsIterator* iterator);

  // The path delimiter of the volume's names; "\" in the base.
  virtual std::string GetDelimiter() { return "\\"; }

 protected:
  [[noreturn]] void Abstract(const char* method) const;

 private:
  uint8_t mode_ = kAfsModeRead;
};

// The details of one entry: Name, Size, Modified (-1 when unknown).
class TAfsDescriptor : public TAfsObject {
  ADV_CLASS(TAfsDescriptor, TAfsObject)

  int64_t Size() const { return size_; }
  void SetSize(int64_t size) { size_ = size; }
  double Modified() const { return modified_; }
  void SetModified(double modified) { modified_ = modified; }

  void Assign(const TAdvObject* source) override;
  // Name, "Size", "Modified".
  void Define(TAdvFiler& filer) override;

 private:
  int64_t size_ = 0;
  double modified_ = -1;
};

// The stream of an open entity: every operation goes to the volume with the
// entity's handle. Volume and Handle are set by the entity's Open and cleared
// by its Close; the volume is not counted here (the entity holds it). An
// operation on an unbound stream raises "File is not open.".
class TAfsStream : public TAdvAccessStream {
  ADV_CLASS(TAfsStream, TAdvAccessStream)
  ADV_RAISES(EAfs)

  TAfsVolume* Volume() const { return volume_; }
  TAfsHandle Handle() const { return handle_; }
  void Bind(TAfsVolume* volume, TAfsHandle handle) {
    volume_ = volume;
    handle_ = handle;
  }
  bool IsBound() const { return volume_ != nullptr; }

  void Read(void* buffer, int32_t count) override;
  void Write(const void* buffer, int32_t count) override;
  // GetSize - GetPosition.
  int64_t Readable() const override;
  int64_t BytesLeft() const override { return Readable(); }
  int64_t GetPosition() const override;
  void SetPosition(int64_t position) override;
  int64_t GetSize() const override;
  // Raises "Not implemented".
  void SetSize(int64_t size) override;

 private:
  TAfsVolume& Bound(const char* method) const;

  TAfsVolume* volume_ = nullptr;
  TAfsHandle handle_ = 0;
};

// A named file or folder on a volume. The entity keeps its volume alive (one
// counted reference); its stream does not. Closed (no handle) until Open and
// after Close.
class TAfsEntity : public TAfsObject {
  ADV_CLASS(TAfsEntity, TAfsObject)

  // No volume, a new stream, mode 0, share 1.
  TAfsEntity();

  // A new entity of class T bound to `volume` (linked) and named `name`.
  template <class T>
  static TRef<T> CreateOn(TAfsVolume* volume, std::string_view name) {
    auto entity = MakeRef<T>();
    entity->SetVolume(volume);
    entity->SetName(name);
    return entity;
  }

  TAfsVolume* Volume() const { return volume_.get(); }
  // Releases the old volume and links the new one.
  void SetVolume(TAfsVolume* volume) { volume_ = TRef<TAfsVolume>::Linked(volume); }
  TAfsStream* Stream() const { return stream_.get(); }
  uint8_t Mode() const { return mode_; }
  void SetMode(uint8_t mode) { mode_ = mode; }
  uint8_t Share() const { return share_; }
  TAfsEntity& SetShare(uint8_t share) {
    share_ = share;
    return *this;
  }

  // The volume's GetFileModified / SetFileModified of the open handle.
  virtual double GetModified();
  virtual void SetModified(double modified);
  // Without a volume: "AFS volume not assigned." (the stream stays unbound).
  // Otherwise closes the handle held (when open), then binds the stream to
  // the volume and the handle its OpenFile (Name, Mode, Share) gives.
  virtual void Open();
  // Gives the handle back (CloseFile) and unbinds the stream; nothing when no
  // handle is open.
  virtual void Close();
  // True when the entity has a volume and a stream.
  virtual bool IsAssigned() const { return volume_ && stream_; }

  void OpenWithMode(uint8_t mode, uint8_t share);
  void OpenFile(std::string_view name, uint8_t mode, uint8_t share);

  // Name, volume (linked), mode and share.
  void Assign(const TAdvObject* source) override;

 protected:
  // Gives back a handle still open (errors are dropped).
  ~TAfsEntity() override;

 private:
  TRef<TAfsVolume> volume_;
  TRef<TAfsStream> stream_;
  uint8_t mode_ = kAfsModeRead;
  uint8_t share_ = kAfsShareRead;
};

class TAfsFile : public TAfsEntity {
  ADV_CLASS(TAfsFile, TAfsEntity)
};

// Entities by name, ignoring case.
class TAfsEntities : public TAdvStringHash {
  ADV_CLASS(TAfsEntities, TAdvStringHash)

  TAfsEntities();
};

// An entity whose Open also lists what it holds: a clone of every entity the
// volume's iterator yields goes into Entities (capacity 37).
class TAfsContainer : public TAfsEntity {
  ADV_CLASS(TAfsContainer, TAfsEntity)

  TAfsContainer();

  TAfsEntities* Entities() const { return entities_.get(); }

  // The inherited Open, then the walk; the iterator is given back also when
  // the walk fails.
  void Open() override;
  // Clears Entities, then the inherited Close.
  void Close() override;

 private:
  TRef<TAfsEntities> entities_;
};

class TAfsFolder : public TAfsContainer {
  ADV_CLASS(TAfsFolder, TAfsContainer)
};

// AFS objects compared by name ignoring ASCII case (CompareItem).
class TAfsList : public TAdvList {
  ADV_CLASS(TAfsList, TAdvList)

  const TAdvClassInfo& ItemClass() const override { return TAfsObject::ClassInfo(); }
  int32_t CompareItem(const TAdvObject* a, const TAdvObject* b) const override;

  // The item at `index` as an entity (none when it is another AFS object);
  // borrowed.
  TAfsEntity* GetEntity(int32_t index) const;
};

class TAfsFiles : public TAfsList {
  ADV_CLASS(TAfsFiles, TAfsList)
};

// Walks the entries of a volume. Current and Details belong to the iterator
// and change with every Next: callers that keep one clone it.
class TAfsIterator : public TAdvIterator {
  ADV_CLASS(TAfsIterator, TAdvIterator)
  ADV_RAISES(EAfs)

  TAfsIterator();

  // The volume walked; not counted.
  TAfsVolume* Volume() const { return volume_; }
  void SetVolume(TAfsVolume* volume) { volume_ = volume; }

  // The entity at the iterator; abstract. Borrowed.
  virtual TAfsEntity* Current();
  // The owned descriptor with Size 0 and Modified -1; descendants fill it.
  virtual TAfsDescriptor* Details();

 private:
  TAfsVolume* volume_ = nullptr;
  TRef<TAfsDescriptor> details_;
};
