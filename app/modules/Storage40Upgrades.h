#pragma once

// TTallador40to41Upgrade: a version-4.0 storage (header "Version" 13)
// converted into a new storage of the current form. The inputs, periods and
// loader settings are taken over (a part that cannot be read starts empty),
// each day's hits are read from its version-4.0 store and written one by
// one through the new storage's hit store, and a day's content store
// ("+<day>") is copied whole, so the hits' content offsets stay valid.
//
// A failure or a stop leaves no target behind. Worker thread (see
// UpgradeActions.h); the storage upgrade also runs it as its delegate.

#include <cstdint>
#include <string>

#include "app/modules/ConversionUpgrades.h"

class TAfsVolume;
class TLoader;
class TPeriods;
class TStorageInputs;
class TTallador40HitStore;
class TTallador4Hit;

class TTallador40to41Upgrade : public TConversionUpgrade {
  ADV_CLASS(TTallador40to41Upgrade, TConversionUpgrade)

  TTallador40to41Upgrade();
  ~TTallador40to41Upgrade() override;

  // "Upgrading storage <b>title</b> to latest version...".
  std::string GetName() override;

 protected:
  void DoBegin() override;
  bool DoActive() override;
  void DoStep() override;
  void DoEnd(bool complete) override;

 private:
  // The header, the loader's class, then "_Periods", "_Inputs", "_Loader".
  void ReadSource();
  // The inputs into the new storage, read positions by their progress.
  void TakeInputs();
  void NextDay();

  TRef<TAfsVolume> source_;
  TRef<TPeriods> periods_;
  TRef<TStorageInputs> inputs_;
  TRef<TLoader> loader_;
  TRef<TTallador40HitStore> store_;
  TRef<TTallador4Hit> record_;
  TUpgradeTarget target_;
  int32_t period_ = -1;
};

// Copies the file `name` of `from` whole into `to` under the same name, in
// pieces of 64 KB.
void CopyVolumeFile(TAfsVolume& from, TAfsVolume& to, const std::string& name);
// Sets every stream input of `copy` to read on from its size times the
// progress of the input at the same place in `source`, rounded; the
// children of containers are matched by index, as far as both have them.
void SetUpgradedReadPositions(const TStorageInputs& source, TStorageInputs& copy);
