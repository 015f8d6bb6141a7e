/*
 * Converts a version-3 data file into a new storage, one record per step. DoBegin loads the source
 * through a private temporary folder, opens the target and carries over the inputs' counts; the
 * steps then walk the hits, and DoEnd frees the source before completing or deleting the target.
 */
#include "app/modules/DataFileUpgrades.h"

#include "app/modules/UpgradeHitFills.h"
#include "model/hits/TalladorHits.h"
#include "model/inputs/GenericFiles.h"
#include "model/storage/StorageInputs.h"
#include "model/storage/Storages.h"
#include "platform/FileOperations.h"
#include "platform/Folders.h"
#include "platform/PrivateFolders.h"
#include "upgrades/Organisations.h"
#include "upgrades/UpgradeErrors.h"

TT3DataUpgrade::TT3DataUpgrade() = default;

TT3DataUpgrade::~TT3DataUpgrade() { FreeOrganisation(); }

void TT3DataUpgrade::FreeOrganisation() {
  organisation_ = nullptr;
  inputs_ = nullptr;
  // The folder goes after the objects that used it. Clearing its name lets the destructor call
  // this again without effect.
  if (!temp_folder_.empty()) platform::RemoveEmptyFolder(temp_folder_);
  temp_folder_.clear();
}

void TT3DataUpgrade::DoBegin() {
  inputs_ = MakeRef<Tallador3Upgrades::TInputs>();
  temp_folder_ = platform::MakePrivateFolder(platform::TempFolder(), "data-upgrade-");
  if (temp_folder_.empty()) {
    throw EBackCompat(this, "Initialise", "Unable to make a temporary folder.");
  }
  organisation_ = Tallador3Upgrades::TOrganisation::Create(temp_folder_);
  // Loaded before the target is created, so an unreadable source leaves no new file behind.
  organisation_->LoadFromFile(SourcePath());
  target_.Create(TargetPath(), Product(), VolumeClass());
  target_.BeginWriting();
  TStorageInputs& inputs = *target_.Storage().Inputs();
  int64_t total = 0;
  const Tallador3Upgrades::TSources& sources = inputs_->Sources();
  for (int32_t i = 0; i < sources.Count(); ++i) {
    const Tallador3Upgrades::TSource& source = *sources.GetSource(i);
    auto* file = static_cast<TStreamInput*>(inputs.Force(source.Name(), TGenericFile::ClassInfo()));
    file->AddHits(source.extracted);
    file->SetCount(source.progress_count);
    file->SetIndex(source.progress_position);
    // Sources with 300 and 200 extracted hits give a progress total of 500.
    total += source.extracted;
  }
  SetTotal(total);
  organisation_->Hits().First();
}

bool TT3DataUpgrade::DoActive() { return organisation_->Hits().More(); }

void TT3DataUpgrade::DoStep() {
  Tallador3Upgrades::THits& hits = organisation_->Hits();
  const Tallador3Upgrades::TProtocol& record = hits.Current();
  if (!record.user.empty()) {
    FillHitFromVersion3(record, target_.Hit());
    target_.WriteHit();
    AddPosition(1);
  }
  // Advances past records without a user too, which are neither written nor counted as progress.
  hits.Next();
}

void TT3DataUpgrade::DoEnd(bool complete) {
  FreeOrganisation();
  if (!complete) {
    // If DoBegin failed before the target was made, this does nothing.
    target_.Drop(true);
    return;
  }
  target_.CompleteOrRemove();
}
