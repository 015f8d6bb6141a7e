#pragma once

// Shared pieces of the upgrades' tests: bytes as a memory stream, the
// fixture files, and the model context answered by the upgrades' readers.

#include <string>

#include "foundation/streams/AdvMemories.h"
#include "tests/TestData.h"
#include "tests/model/selection/RecordingContext.h"
#include "upgrades/UpgradeClasses.h"
#include "upgrades/UpgradeReaders.h"

inline TRef<TAdvMemory> MemoryOf(const std::string& bytes) {
  auto memory = TAdvMemory::CreateCapacity(static_cast<int32_t>(bytes.size()));
  if (!bytes.empty()) memory->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
  memory->SetPosition(0);
  return memory;
}

// A fixture file below tests/upgrades/data.
inline std::string UpgradeData(const std::string& relative) {
  return (TestDataFolder() / "upgrades" / "data" / relative).string();
}

// A recording context whose older-form readers are the upgrades' own, as the
// application's context answers.
class TUpgradeContext : public TRecordingContext {
 public:
  TUpgradeContext() {
    RegisterUpgradesClasses();
    version3 = [](const std::string& path, TStringAliases& group) {
      ReadVersion3AliasFile(path, group);
    };
    generation1 = [](const std::string& path, TCatalogue& catalogue) {
      ReadGeneration1CatalogueFile(path, catalogue);
    };
    generation1_profiles = [](const std::string& path, TProfiles& profiles) {
      ReadGeneration1ProfileFile(path, profiles);
      return true;
    };
    version3_profiles = [](const std::string& path, TProfiles& profiles) {
      ReadVersion3ProfileFile(path, profiles);
      return true;
    };
  }
};
