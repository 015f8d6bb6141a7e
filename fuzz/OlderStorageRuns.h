#pragma once

// What the fuzz targets of the older storages share: outside bytes as a
// memory stream, a day store's records read to its end, and a whole storage
// file converted by the storage upgrade in a private folder of the run.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/modules/StorageFileUpgrades.h"
#include "foundation/streams/AdvMemories.h"
#include "platform/FileOperations.h"
#include "platform/Folders.h"
#include "platform/PrivateFolders.h"

namespace older_storage_runs {

inline TRef<TAdvMemory> MemoryOf(const uint8_t* data, size_t size) {
  TRef<TAdvMemory> memory = TAdvMemory::CreateCapacity(static_cast<int32_t>(size) + 1);
  if (size) memory->Write(data, static_cast<int32_t>(size));
  memory->SetPosition(0);
  return memory;
}

// The store's blocks from the stream's start (no version word), each
// record read into `record` until the blocks end.
template <class Store, class Record>
void ReadRecords(TAdvMemory& memory) {
  TRef<Store> store(new Store());
  store->SetStream(&memory);
  store->TCompressed::Open();
  TRef<Record> record(new Record());
  try {
    while (store->HasMore()) store->ReadHit(*record);
  } catch (...) {
    store->SetStream(nullptr);
    throw;
  }
  store->SetStream(nullptr);
}

inline const std::string& RunFolder() {
  static const std::string folder = [] {
    std::string made = platform::MakePrivateFolder(platform::TempFolder(), "fuzz-storages-");
    std::atexit([] { platform::RemoveEmptyFolder(RunFolder()); });
    return made;
  }();
  return folder;
}

// The bytes as a storage file, converted; both files removed afterwards.
inline void ConvertStorageFile(const uint8_t* data, size_t size) {
  const std::string source = RunFolder() + "old.Storage";
  const std::string target = RunFolder() + "new.Storage";
  std::ofstream(source, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  {
    TRef<TStorageFileUpgrade> upgrade(new TStorageFileUpgrade());
    upgrade->SetPaths(source, target);
    upgrade->SetSleepInterval(1);
    upgrade->Run();
  }
  std::remove(source.c_str());
  std::remove(target.c_str());
}

}  // namespace older_storage_runs
