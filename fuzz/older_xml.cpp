// The older alias, profile and catalogue files, the first input byte picking
// the reader (version-3 aliases, version-3 profiles, first-generation
// profiles, first-generation catalogue), each converted into the current
// model when it loads.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "foundation/FoundationClasses.h"
#include "fuzz/FuzzInputs.h"
#include "model/ModelClasses.h"
#include "model/selection/Catalogues.h"
#include "model/selection/GroupAliases.h"
#include "model/selection/Profiles.h"
#include "upgrades/UpgradeClasses.h"
#include "upgrades/UpgradeReaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const bool registered = [] {
    RegisterFoundationClasses();
    RegisterModelClasses();
    RegisterUpgradesClasses();
    return true;
  }();
  (void)registered;
  if (size < 1) return 0;
  const std::string path = fuzzing::ScratchFileOf(data + 1, size - 1, ".xml");
  try {
    switch (data[0] % 4) {
      case 0: {
        auto group = MakeRef<TGroupAliases>();
        group->BeginUpdate();
        ReadVersion3AliasFile(path, *group);
        break;
      }
      case 1:
      case 2: {
        auto profiles = MakeRef<TProfiles>();
        profiles->BeginUpdate();
        if (data[0] % 4 == 1) {
          ReadVersion3ProfileFile(path, *profiles);
        } else {
          ReadGeneration1ProfileFile(path, *profiles);
        }
        break;
      }
      default: {
        auto catalogue = MakeRef<TCatalogue>();
        ReadGeneration1CatalogueFile(path, *catalogue);
      }
    }
  } catch (const std::exception& e) {
    fuzzing::Refused(e);
  }
  return 0;
}
