#pragma once

// A zip archive as a container input: one contained file input per entry
// whose name matches the container's mask, read through the zip volume.
// Neither class adds stored keys.

#include <string>

#include "model/inputs/Containers.h"
#include "foundation/volumes/ZipVolumes.h"
#include "model/inputs/GenericFiles.h"


class TZipContainer : public TContainer {
  ADV_CLASS(TZipContainer, TContainer)

  TZipContainer();

  // Owned; named after the archive path when opened.
  TZipVolume* Volume() const { return volume_.get(); }
  bool Opened() const { return opened_; }
  double Modified() const { return modified_; }
  void SetModified(double modified) { modified_ = modified; }
  const std::string& Mask() const { return mask_; }
  void SetMask(std::string_view mask) { mask_.assign(mask); }

  void Open() override;
  void Close() override;
  // Adds or refreshes an input per matching entry (size and time of the
  // entry). Any failure disables the container and gives false.
  bool Verify() override;
  // The archive path relative to the parent's name when it begins with it
  // (ignoring case), else the whole path.
  void GetLocation(std::string& text) const override;
  void GetKind(std::string& text) const override { text = "Zip file"; }
  double GetModified() const override { return modified_; }

  void Assign(const TAdvObject* source) override;

 private:
  void ReadEntries();

  TRef<TZipVolume> volume_;
  bool opened_ = false;
  double modified_ = 0;
  std::string mask_ = "*";
};

// One entry of its parent zip container; its name is the entry's name.
class TZipContained : public TGenericFile {
  ADV_CLASS(TZipContained, TGenericFile)

  // The parent container's volume.
  TAfsVolume* GetVolume() const override;
  std::string GetFileName() const override { return Name(); }
};
