// A version-3 data file loaded as the data-file upgrade loads it, then its
// hits walked and its sources and captured contents read; the temporary
// files go to a private folder and are deleted after every input.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include "foundation/FoundationClasses.h"
#include "fuzz/FuzzInputs.h"
#include "model/ModelClasses.h"
#include "platform/FileOperations.h"
#include "platform/Folders.h"
#include "platform/PrivateFolders.h"
#include "upgrades/Organisations.h"
#include "upgrades/UpgradeClasses.h"

namespace {

const std::string& Version3TempFolder() {
  static const std::string folder = [] {
    std::string made = platform::MakePrivateFolder(platform::TempFolder(), "fuzz-v3-");
    if (made.empty()) std::abort();
    std::atexit([] { platform::RemoveEmptyFolder(Version3TempFolder()); });
    return made;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const bool registered = [] {
    RegisterFoundationClasses();
    RegisterModelClasses();
    RegisterUpgradesClasses();
    return true;
  }();
  (void)registered;
  const std::string path = fuzzing::ScratchFileOf(data, size, ".data");
  try {
    auto inputs = MakeRef<Tallador3Upgrades::TInputs>();
    auto organisation = Tallador3Upgrades::TOrganisation::Create(Version3TempFolder());
    organisation->LoadFromFile(path);
    Tallador3Upgrades::THits& hits = organisation->Hits();
    std::size_t users = 0;
    for (hits.First(); hits.More(); hits.Next()) users += hits.Current().user.size();
    for (int32_t i = 0; i < inputs->Sources().Count(); ++i) {
      users += inputs->Sources().GetSource(i)->Name().size();
    }
    fuzzing::ReadWhileReadable(organisation->Contents());
  } catch (const std::exception& e) {
    fuzzing::Refused(e);
  }
  return 0;
}
