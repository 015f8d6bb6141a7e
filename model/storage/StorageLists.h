#pragma once

// TStorages: a list of open storages, each held by one reference. The
// workspace keeps one (the storages that are open); reports and tasks make
// their own of the storages they need, holding more references to the same
// objects. A storage is destroyed when its last reference goes.
//
// Open loads a storage from its file: with the paged container, or on an
// NTFS mount with the settings' volume class, switching once to the other
// kind when the first cannot read it; a storage of the previous generation
// (version 13) is upgraded into a copy in the storages folder when the user
// agrees. Whatever fails leaves the list as it was.
//
// Main thread; the storages it holds follow TStorage's threading rule.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/collections/AdvLists.h"
#include "model/storage/StorageErrors.h"
#include "model/storage/Storages.h"

class TStorageNames;

// The answer kept after Yes to all or No to all of the upgrade question.
enum class TUpgradeAnswer : uint8_t { None, Yes, No };

class TStorages : public TAdvList {
  ADV_CLASS(TStorages, TAdvList)
  ADV_RAISES(EStorage)

  TStorages();

  const TAdvClassInfo& ItemClass() const override { return TStorage::ClassInfo(); }
  TStorage* GetStorage(int32_t index) const { return static_cast<TStorage*>(GetObject(index)); }

  // The volume class of storages on an NTFS mount (a TAfsVolume class);
  // TVFSVolume unless the settings name another.
  TAdvClass VolumeClass() const { return volume_class_; }
  void SetVolumeClass(TAdvClass volume_class) { volume_class_ = volume_class; }
  // Relative names are resolved in this folder.
  const std::string& Folder() const { return folder_; }
  void SetFolder(std::string_view folder) { folder_.assign(folder); }
  // Given to the header of every new storage.
  const std::string& Product() const { return product_; }
  void SetProduct(std::string_view product) { product_.assign(product); }
  TUpgradeAnswer UpgradeAnswer() const { return upgrade_answer_; }
  void SetUpgradeAnswer(TUpgradeAnswer answer) { upgrade_answer_ = answer; }

  // Comparisons of two storages: paths ignoring case; the figures, ties by
  // path.
  static int32_t CompareByPath(const TAdvObject* a, const TAdvObject* b);
  static int32_t CompareBySize(const TAdvObject* a, const TAdvObject* b);
  static int32_t CompareByInputSize(const TAdvObject* a, const TAdvObject* b);
  static int32_t CompareByHits(const TAdvObject* a, const TAdvObject* b);
  static int32_t CompareByUsed(const TAdvObject* a, const TAdvObject* b);

  // The open storage of the file, or the storage loaded from it and added
  // (borrowed; the list holds it). Raises "Storage does not exist" for a
  // missing file; load failures, a refused or failed upgrade and other
  // version errors reach the caller with the list as it was.
  virtual TStorage* Open(const std::string& path);
  // The open storage of GetPath(path), or none.
  virtual TStorage* Find(const std::string& path) const;
  // The open storage of the path, or a new storage for it (not opened, with
  // the volume of its drive) added to the list. Borrowed.
  virtual TStorage* Force(const std::string& path);
  virtual bool Exists(const std::string& path) const { return Find(path) != nullptr; }
  // The last storage whose path equals the text ignoring case; -1.
  virtual int32_t IndexOf(std::string_view path) const;
  // The last place of that object; -1.
  virtual int32_t IndexOfStorage(const TStorage* storage) const;
  using TAdvList::IndexOf;

  // The display names of the paths joined by ", ".
  virtual void GetNames(const std::vector<std::string>& paths, std::string& text) const;
  // The path without the storages folder in front and ".Storage" at its end.
  virtual void GetDisplayName(std::string_view path, std::string& text) const;
  std::string DisplayName(std::string_view path) const;
  // A name without a folder put into the storages folder, one without an
  // extension given ".Storage".
  virtual void GetPath(std::string_view name, std::string& text) const;
  std::string Path(std::string_view name) const;

  // Adds the storages that `storages` has open under the paths (one more
  // reference each); paths it does not have open are passed over.
  virtual void AddFrom(const TStorages& storages, const std::vector<std::string>& paths);
  // Opens each name's resolved name through the workspace (the model
  // context's OpenStorage) and adds the storage; names the workspace could
  // not open (it told the user) are passed over.
  virtual void AddResolved(const TStorageNames& names);

  virtual int64_t SumInputSize() const;
  virtual int64_t SumUsed() const;
  virtual int64_t SumSize() const;
  virtual uint64_t SumHits() const;
  int64_t GetUsed() const { return SumUsed(); }

  // The smallest first day of the storages' periods (the largest int32 when
  // there is none), the largest last day (the smallest int32 when none).
  virtual int32_t GetFirstDay() const;
  virtual int32_t GetLastDay() const;
  // Distinct days over all periods.
  virtual int32_t GetDayCount() const;

  void SortByPath() { SortedBy(CompareByPath); }
  void SortBySize() { SortedBy(CompareBySize); }
  void SortByInputSize() { SortedBy(CompareByInputSize); }
  void SortByHits() { SortedBy(CompareByHits); }
  void SortByUsed() { SortedBy(CompareByUsed); }

 private:
  template <class Total, class Figure>
  Total Sum(Figure figure) const {
    Total sum = 0;
    for (int32_t i = 0; i < Count(); ++i) sum += figure(*GetStorage(i));
    return sum;
  }
  // Open, Load and Close; a failed load closes before the failure goes on.
  void LoadSequence(TStorage& storage);
  // The version-13 path, called while that error is handled: asks, upgrades
  // into a copy and loads the copy. Raises when the user refuses or the
  // upgrade fails.
  void UpgradeAndLoad(TStorage& storage);
  // True when the user agrees (or agreed to all) to upgrade `path`.
  bool AgreesToUpgrade(const std::string& path);
  // "<folder>/Upgraded <title>[ (n)].Storage", the first that is free.
  std::string UpgradeTarget(const std::string& path) const;

  TAdvClass volume_class_;
  std::string folder_;
  std::string product_;
  TUpgradeAnswer upgrade_answer_ = TUpgradeAnswer::None;
};
