#pragma once

// TStorageFileUpgrade: an old storage file converted into a new storage.
// The source decides the road:
//
//   mode 0  a first large-capacity generation storage (a volume holding
//           "_Folders"): its files become file inputs, its day stores'
//           hits are converted one by one
//   mode 1  any other storage with "_Inputs" whose header is not version
//           13: copied byte for byte in 64 KB pieces
//   mode 2  a version-4.0 storage (header "Version" 13): converted by a
//           TTallador40to41Upgrade run as this one's delegate
//
// A first-generation storage that fails part way is saved as far as it got
// (its runner still reports the failure); the other roads leave no target
// after a failure. A stop leaves no target on any road. Worker thread (see
// UpgradeActions.h).

#include <cstdint>
#include <string>
#include <vector>

#include "app/modules/ConversionUpgrades.h"

class TAdvFile;
class TAfsVolume;
class TPeriods;
class TTallador40to41Upgrade;
class TTuvo1Hit;
class TTuvo1HitStore;

class TStorageFileUpgrade : public TConversionUpgrade {
  ADV_CLASS(TStorageFileUpgrade, TConversionUpgrade)

  enum class TMode : uint8_t { Generation1 = 0, ByteCopy = 1, Version40 = 2 };
  static constexpr int32_t kCopyPiece = 65536;

  TStorageFileUpgrade();
  ~TStorageFileUpgrade() override;

  std::string DescriptionPattern() const override { return "Upgrading from <b>%s</b>..."; }
  // The description with the source's title.
  std::string GetName() override;
  TMode Mode() const { return mode_; }

  int64_t Position() override;
  int64_t Total() override;

 protected:
  void DoBegin() override;
  bool DoActive() override;
  void DoStep() override;
  void DoEnd(bool complete) override;

 private:
  // Opens the source volume and chooses the mode.
  void OpenSource();
  void BeginGeneration1();
  void BeginByteCopy();
  void BeginVersion40();
  void StepGeneration1();
  void StepByteCopy();
  void EndGeneration1(bool complete);
  void EndByteCopy(bool complete);
  void EndVersion40();
  void CloseSource();

  TMode mode_ = TMode::Generation1;
  TRef<TAfsVolume> source_;
  // Generation 1.
  TRef<TPeriods> periods_;
  TRef<TTuvo1HitStore> store_;
  TRef<TTuvo1Hit> record_;
  TUpgradeTarget target_;
  int32_t period_ = 0;
  // Byte copy.
  TRef<TAdvFile> source_file_;
  TRef<TAdvFile> target_file_;
  std::vector<uint8_t> buffer_;
  bool target_file_made_ = false;
  // Version 4.0.
  TRef<TTallador40to41Upgrade> delegate_;
};
