/*
 * Loads alias, catalogue and profile files of older forms and converts them into the model's
 * present objects. Each reader first loads the whole file into an object of the old form, then
 * copies from that into the target, so a file that fails to load throws before the target is
 * touched.
 */
#include "upgrades/UpgradeReaders.h"

#include "model/selection/Catalogues.h"
#include "model/selection/Profiles.h"
#include "model/selection/StringAliases.h"
#include "upgrades/Tallador3Aliases.h"
#include "upgrades/Tuvo1Aliases.h"

namespace {

// Fills a scratch copy of `target` (an update that never ends, so nothing
// is published) and copies it in.
template <class Fill>
void FillProfilesQuietly(TProfiles& target, Fill&& fill) {
  auto scratch = MakeRef<TProfiles>();
  scratch->BeginUpdate();
  // The scratch starts with the target's own name and Unknown, so a fill that sets neither hands
  // the same values back through Assign.
  scratch->SetName(target.Name());
  scratch->SetUnknown(target.Unknown());
  fill(*scratch);
  target.Assign(scratch.get());
}

}  // namespace

void ReadVersion3AliasFile(const std::string& path, TStringAliases& group) {
  auto aliases = MakeRef<Tallador3Upgrades::TTa3Aliases>();
  aliases->LoadFromFile(path);
  aliases->CopyToAliases(group);
}

void ReadGeneration1CatalogueFile(const std::string& path, TCatalogue& catalogue) {
  auto read = MakeRef<TTuvo1Catalogue>();
  read->LoadFromFile(path);
  read->AssignTo(catalogue);
}

void ReadGeneration1ProfileFile(const std::string& path, TProfiles& profiles) {
  auto read = MakeRef<TTuvo1Profiles>();
  read->LoadFromFile(path);
  FillProfilesQuietly(profiles, [&](TProfiles& scratch) { read->AssignTo(scratch); });
}

void ReadVersion3ProfileFile(const std::string& path, TProfiles& profiles) {
  auto read = MakeRef<Tallador3Upgrades::TTa3Profiles>();
  read->LoadFromFile(path);
  FillProfilesQuietly(profiles, [&](TProfiles& scratch) { read->AssignTo(scratch); });
}
