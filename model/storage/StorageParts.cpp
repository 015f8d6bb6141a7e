#include "model/storage/StorageParts.h"

#include "foundation/persistence/AdvPersistents.h"
#include "foundation/streams/AdvCacheAdapters.h"
#include "foundation/volumes/AfsEntities.h"
#include "foundation/volumes/StreamVolumes.h"
#include "model/storage/Compressed.h"

namespace {

constexpr int kCacheSize = 4096;

std::string TemporaryName(const std::string& name) { return "_~" + name; }

// Runs `use` with the object's adapter over the open entity's stream, then
// flushes the adapter so that a failure of the last write is seen.
template <class Use>
void WithAdapter(TAfsEntity& entity, bool compressed, Use&& use) {
  if (compressed) {
    TRef<TCompressed> adapter =
        TCompressed::CreateOn(entity.Stream(), kPartWriteCapacity, kPartReadCapacity);
    adapter->Open();
    use(*adapter);
    adapter->Close();
  } else {
    TRef<TAdvCacheAdapter> adapter = TAdvCacheAdapter::CreateSized(entity.Stream(), kCacheSize);
    use(*adapter);
    adapter->Commit();
  }
}

void SaveInPlace(TAfsVolume& volume, const std::string& name, TAdvPersistent& object,
                 bool compressed) {
  TRef<TAfsFile> file = TAfsEntity::CreateOn<TAfsFile>(&volume, name);
  file->OpenWithMode(kAfsModeCreate, kAfsShareExclusive);
  try {
    WithAdapter(*file, compressed, [&](TAdvStream& stream) { object.SaveToStream(&stream); });
  } catch (...) {
    try {
      file->Close();
    } catch (const EAdvanced&) {
      // the first failure is the one to report
    }
    throw;
  }
  file->Close();
}

}  // namespace

void SaveVolumePart(TAfsVolume& volume, const std::string& name, TAdvPersistent& object,
                    bool compressed) {
  // The empty name of a stream volume is its host file, which cannot be
  // renamed into place without its streams: the header is written there.
  if (name.empty() && IsA<TStreamVolume>(&volume)) {
    SaveInPlace(volume, name, object, compressed);
    return;
  }
  const std::string temporary = TemporaryName(name);
  if (volume.Exists(temporary)) volume.Delete(temporary);
  TRef<TAfsFile> file = TAfsEntity::CreateOn<TAfsFile>(&volume, temporary);
  try {
    file->OpenWithMode(kAfsModeCreate, kAfsShareExclusive);
    WithAdapter(*file, compressed, [&](TAdvStream& stream) { object.SaveToStream(&stream); });
    file->Close();
  } catch (...) {
    try {
      file->Close();
      if (volume.Exists(temporary)) volume.Delete(temporary);
    } catch (const EAdvanced&) {
      // the first failure is the one to report
    }
    throw;
  }
  if (volume.Exists(name)) volume.Delete(name);
  volume.Rename(temporary, name);
}

bool LoadVolumePart(TAfsVolume& volume, const std::string& name, TAdvPersistent& object,
                    bool compressed) {
  if (!volume.Exists(name)) return false;
  TRef<TAfsFile> file = TAfsEntity::CreateOn<TAfsFile>(&volume, name);
  try {
    file->OpenWithMode(kAfsModeRead, kAfsShareRead);
    WithAdapter(*file, compressed, [&](TAdvStream& stream) { object.LoadFromStream(&stream); });
    file->Close();
  } catch (...) {
    try {
      file->Close();
    } catch (const EAdvanced&) {
    }
    throw;
  }
  return true;
}
