// The stored lists the program loads at start, as it loads them: the first
// input byte picks the aliases file (the catalogue, its current form or an
// older one through the upgrades' readers), a version-3 alias file of one
// group (by its extension), the profiles file (its four forms), the
// templates file or a task's results file. Whatever loads, also before a
// failure, holds no empty place: no group, alias, profile, template,
// element or result line stored as nil.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include "app/tasks/TaskResults.h"
#include "foundation/collections/EmptyPlaces.h"
#include "fuzz/ApplicationClasses.h"
#include "fuzz/FuzzInputs.h"
#include "model/ModelContext.h"
#include "model/selection/Catalogues.h"
#include "model/selection/Profiles.h"
#include "model/selection/Synopses.h"
#include "reports/templates/Elements.h"
#include "reports/templates/Templates.h"
#include "upgrades/UpgradeClasses.h"
#include "upgrades/UpgradeReaders.h"

namespace {

// The older forms through the readers the program installs.
class TStoredListsContext final : public TModelContext {
 public:
  bool ReadVersion3Aliases(const std::string& path, TStringAliases& group) override {
    ReadVersion3AliasFile(path, group);
    return true;
  }
  bool ReadGeneration1Catalogue(const std::string& path, TCatalogue& catalogue) override {
    ReadGeneration1CatalogueFile(path, catalogue);
    return true;
  }
  bool ReadGeneration1Profiles(const std::string& path, TProfiles& profiles) override {
    ReadGeneration1ProfileFile(path, profiles);
    return true;
  }
  bool ReadVersion3Profiles(const std::string& path, TProfiles& profiles) override {
    ReadVersion3ProfileFile(path, profiles);
    return true;
  }
};

void RequireNoEmptyPlace(const TAdvList& list) {
  if (HasEmptyPlace(list)) std::abort();
}

void RequireWholeCatalogue(const TCatalogue& catalogue) {
  RequireNoEmptyPlace(catalogue);
  (void)catalogue.GetTotalAliases();
  (void)catalogue.DescribeLoops();
  for (int32_t i = 0; i < catalogue.Count(); ++i) {
    const TAliases& group = *catalogue.GetAliases(i);
    for (int32_t j = 0; j < group.GetCount(); ++j) {
      if (!group.GetAlias(j)) std::abort();
    }
  }
}

void RequireWholeTemplates(const TTemplates& templates) {
  RequireNoEmptyPlace(templates);
  for (int32_t i = 0; i < templates.Count(); ++i) {
    ForEachElement(templates.GetTemplate(i)->Root(), [](TElement& element) {
      if (auto* branch = AdvCast<TBranchElement>(&element)) RequireNoEmptyPlace(branch->Children());
    });
  }
}

void RequireWholeSynopsis(const TSynopsis& node) {
  RequireNoEmptyPlace(node);
  for (int32_t i = 0; i < node.Count(); ++i) RequireWholeSynopsis(*node.GetChild(i));
}

template <class Load>
void LoadStoredList(Load&& load) {
  try {
    load();
  } catch (const std::exception& e) {
    fuzzing::Refused(e);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzzing::RegisterApplicationClassesOnce();
  static const bool upgrades_registered = [] {
    RegisterUpgradesClasses();
    return true;
  }();
  (void)upgrades_registered;
  static TStoredListsContext context;
  SetModelContext(&context);
  if (size < 1) return 0;
  const uint8_t* bytes = data + 1;
  const std::size_t length = size - 1;
  switch (data[0] % 5) {
    case 0:
    case 1: {
      const char* suffix = data[0] % 5 == 0 ? ".Aliases" : ".USERNAMES";
      const std::string path = fuzzing::ScratchFileOf(bytes, length, suffix);
      auto catalogue = MakeRef<TCatalogue>();
      LoadStoredList([&] { catalogue->LoadFromFile(path); });
      RequireWholeCatalogue(*catalogue);
      break;
    }
    case 2: {
      const std::string path = fuzzing::ScratchFileOf(bytes, length, ".Profiles");
      auto profiles = MakeRef<TProfiles>();
      profiles->BeginUpdate();
      LoadStoredList([&] { profiles->LoadFromFile(path); });
      for (int32_t i = 0; i < profiles->GetCount(); ++i) {
        if (!profiles->GetProfile(i)) std::abort();
      }
      break;
    }
    case 3: {
      const std::string path = fuzzing::ScratchFileOf(bytes, length, ".Templates");
      auto templates = MakeRef<TTemplates>();
      LoadStoredList([&] { templates->LoadFromFile(path); });
      RequireWholeTemplates(*templates);
      break;
    }
    default: {
      const std::string path = fuzzing::ScratchFileOf(bytes, length, ".Results");
      auto result = MakeRef<TTaskResult>();
      LoadStoredList([&] { result->LoadFromFile(path); });
      RequireWholeSynopsis(result->Synopsis());
      (void)result->GetCaption();
    }
  }
  return 0;
}
