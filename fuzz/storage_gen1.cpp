// Fuzz target: the readers of a first large-capacity generation storage.
//
// The first byte picks the reader, the rest is its stored data:
//   0  "_Folders" (tagged) read by its grammar for the files and hit counts
//   1  a day store's blocks (after the version), read hit by hit
//   2  a whole storage file converted into a new storage in a private
//      folder
// Any input must end in a clean error or a result: no crash, no hang, no
// allocation larger than a block.

#include <cstddef>
#include <cstdint>

#include "app/AppClasses.h"
#include "foundation/FoundationClasses.h"
#include "foundation/objects/AdvExceptions.h"
#include "foundation/persistence/AdvReaders.h"
#include "fuzz/OlderStorageRuns.h"
#include "model/ModelClasses.h"
#include "upgrades/Tallador40Stores.h"
#include "upgrades/Tuvo1Folders.h"
#include "upgrades/Tuvo1Hits.h"
#include "upgrades/UpgradeClasses.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = [] {
    RegisterFoundationClasses();
    RegisterModelClasses();
    RegisterUpgradesClasses();
    RegisterAppClasses();
    return true;
  }();
  (void)registered;
  if (size < 1 || size > (1 << 20)) return 0;
  try {
    switch (data[0] % 3) {
      case 0: {
        TRef<TAdvMemory> memory = older_storage_runs::MemoryOf(data + 1, size - 1);
        TRef<TAdvReader> reader = TAdvFiler::CreateOn<TAdvReader>(memory.get());
        ReadTuvo1Folders(*reader);
        break;
      }
      case 1:
        older_storage_runs::ReadRecords<TTuvo1HitStore, TTuvo1Hit>(
            *older_storage_runs::MemoryOf(data + 1, size - 1));
        break;
      default:
        older_storage_runs::ConvertStorageFile(data + 1, size - 1);
        break;
    }
  } catch (const EAdvanced&) {
  }
  return 0;
}
