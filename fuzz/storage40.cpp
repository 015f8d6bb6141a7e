// Fuzz target: the readers of a version-4.0 storage.
//
// The first byte picks the reader, the rest is its stored data:
//   0  a day store's blocks (after the version), read hit by hit
//   1  the storage header (XML) read as the upgrade reads it
//   2  a whole storage file converted into a new storage in a private
//      folder (header, periods, inputs, loader settings, day and content
//      stores)
// Any input must end in a clean error or a result: no crash, no hang, no
// allocation larger than a block.

#include <cstddef>
#include <cstdio>
#include <cstdint>

#include "app/AppClasses.h"
#include "foundation/FoundationClasses.h"
#include "foundation/objects/AdvExceptions.h"
#include "fuzz/OlderStorageRuns.h"
#include "model/ModelClasses.h"
#include "upgrades/StorageSettings.h"
#include "upgrades/Tallador40Stores.h"
#include "upgrades/Tallador4Hits.h"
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
      case 0:
        older_storage_runs::ReadRecords<TTallador40HitStore, TTallador4Hit>(
            *older_storage_runs::MemoryOf(data + 1, size - 1));
        break;
      case 1: {
        TRef<TStorageSettings> settings(new TStorageSettings());
        settings->LoadFromStream(older_storage_runs::MemoryOf(data + 1, size - 1).get());
        break;
      }
      default:
        older_storage_runs::ConvertStorageFile(data + 1, size - 1);
        break;
    }
  } catch (const EAdvanced&) {
  }
  return 0;
}
