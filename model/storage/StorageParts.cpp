#include "model/storage/StorageParts.h"

#include <algorithm>
#include <cstdint>

#include "foundation/persistence/AdvPersistents.h"
#include "foundation/streams/AdvCacheAdapters.h"
#include "foundation/volumes/AfsEntities.h"
#include "foundation/volumes/StreamVolumes.h"
#include "model/storage/Compressed.h"
#include "model/storage/StorageErrors.h"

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

// Writes the part `name` through `write` (given the open file) under the
// temporary name, then puts it in place of the old part.
template <class Write>
void ReplacePart(TAfsVolume& volume, const std::string& name, Write&& write) {
  const std::string temporary = TemporaryName(name);
  if (volume.Exists(temporary)) volume.Delete(temporary);
  TRef<TAfsFile> file = TAfsEntity::CreateOn<TAfsFile>(&volume, temporary);
  try {
    file->OpenWithMode(kAfsModeCreate, kAfsShareExclusive);
    write(*file);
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

// Runs `read` on the open part `name`; false when the volume has no such file.
template <class Read>
bool ReadPart(TAfsVolume& volume, const std::string& name, Read&& read) {
  if (!volume.Exists(name)) return false;
  TRef<TAfsFile> file = TAfsEntity::CreateOn<TAfsFile>(&volume, name);
  try {
    file->OpenWithMode(kAfsModeRead, kAfsShareRead);
    read(*file);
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

}  // namespace

void SaveVolumePart(TAfsVolume& volume, const std::string& name, TAdvPersistent& object,
                    bool compressed) {
  // The empty name of a stream volume is its host file, which cannot be
  // renamed into place without its streams: the header is written there.
  if (name.empty() && IsA<TStreamVolume>(&volume)) {
    SaveInPlace(volume, name, object, compressed);
    return;
  }
  ReplacePart(volume, name, [&](TAfsFile& file) {
    WithAdapter(file, compressed, [&](TAdvStream& stream) { object.SaveToStream(&stream); });
  });
}

void SaveVolumePartBytes(TAfsVolume& volume, const std::string& name, const std::string& bytes) {
  ReplacePart(volume, name, [&](TAfsFile& file) {
    TAdvStream* stream = file.Stream();
    for (std::size_t done = 0; done < bytes.size();) {
      const auto count = static_cast<int32_t>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
      stream->Write(bytes.data() + done, count);
      done += static_cast<std::size_t>(count);
    }
  });
}

bool LoadVolumePartBytes(TAfsVolume& volume, const std::string& name, std::string& bytes) {
  return ReadPart(volume, name, [&](TAfsFile& file) {
    TAfsStream* stream = file.Stream();
    const int64_t size = stream->GetSize();
    if (size < 0 || size > kPartBytesLimit) throw EStorage(&file, "Read", "The part " + name + " is too large.");
    bytes.resize(static_cast<std::size_t>(size));
    if (size > 0) stream->Read(bytes.data(), static_cast<int32_t>(size));
  });
}

bool LoadVolumePart(TAfsVolume& volume, const std::string& name, TAdvPersistent& object,
                    bool compressed) {
  return ReadPart(volume, name, [&](TAfsFile& file) {
    WithAdapter(file, compressed, [&](TAdvStream& stream) { object.LoadFromStream(&stream); });
  });
}
