#pragma once

// A folder input: a location on a volume (a local folder, or an FTP folder
// whose name is an ftp:// URL that may hold a user name and password),
// searched for log files by a wildcard mask, optionally through sub-folders;
// it keeps one input per file found, and one folder input per sub-folder.
//
// Stored form, after TContainer's: "Search" boolean, "Recurse" boolean,
// "Mask" string, "VolumeClass" string, "Volume" string (the volume's name,
// as it is). The input's own name is stored scrambled with the folder
// location key. Older files end after "Mask" and store the name as it is:
// their volume is a local folder named by the name.

#include <cstdint>
#include <string>
#include <unordered_set>

#include "foundation/volumes/AfsEntities.h"
#include "model/inputs/Containers.h"

class TAdvMask;


ADV_EXCEPTION(EFolder, EInput);

// Sub-folders deeper than this below the top folder input are not searched,
// so that listings that loop (an FTP server's links) end.
inline constexpr int32_t kMaxFolderDepth = 64;

class TGenericFolder : public TContainer {
  ADV_CLASS(TGenericFolder, TContainer)
  ADV_RAISES(EFolder)

  bool Search() const { return search_; }
  void SetSearch(bool search) { search_ = search; }
  bool Recurse() const { return recurse_; }
  void SetRecurse(bool recurse) { recurse_ = recurse; }
  const std::string& Mask() const { return mask_; }
  void SetMask(std::string_view mask) { mask_.assign(mask); }
  double Modified() const { return modified_; }
  void SetModified(double modified) { modified_ = modified; }

  // The volume of the location; made on first use (an FTP volume for an
  // ftp:// name, else a local folder) when none was given. Borrowed.
  TAfsVolume* GetVolume() const;
  // Holds one more reference to `volume`.
  void SetVolume(TAfsVolume* volume);
  // Nested opening of the volume: the first OpenVolume opens it, the last
  // CloseVolume closes it, so that a search and the files it verifies share
  // one session (one FTP connection).
  TAfsVolume* OpenVolume();
  void CloseVolume();

  // A volume with another name takes the new one; for an FTP location every
  // contained input's name has the old location replaced by the new one.
  void SetName(std::string_view name) override;
  // The container's update, then the mask.
  void UpdateFrom(const TInput* newer) override;
  // The search: adds and refreshes the inputs of the files and sub-folders
  // found; a folder that cannot be searched keeps the error as an issue, is
  // disabled and gives false. True at once when not searching or disabled.
  bool Verify() override;
  // False only for a member that the last search looked for and did not
  // find; a member it does not look for (a sub-folder when it does not
  // recurse, a file outside its mask added on its own) it cannot miss.
  // Meaningful after Verify, until the members change.
  bool Found(const TInput& member) const override;
  double GetModified() const override { return modified_; }
  // Relative to a parent folder input, without the trailing delimiter; an FTP
  // location without its user name and password.
  void GetLocation(std::string& text) const override;
  void GetKind(std::string& text) const override { text = "Folder"; }
  // Gives `folder` this one's Search, Recurse and Mask.
  void CopySettingsTo(TGenericFolder& folder) const;
  // The input class for a file name by its extension, compared exactly:
  // ".gzip" and ".gz" TGZipFile, ".bz2" TBzipFile, ".zip" TZipContainer, else
  // TGenericFile.
  static const TAdvClassInfo& InputClassFor(std::string_view name);

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;
  void Save(TAdvFiler& filer) override;
  void Load(TAdvFiler& filer) override;

 private:
  bool IsFtp() const { return Name().starts_with("ftp://"); }
  void SearchVolume();
  bool SearchesSubFolders() const { return recurse_ && GetDepth() < kMaxFolderDepth; }
  // Found, the mask compiled.
  bool FoundWith(const TInput& member, const TAdvMask& mask) const;
  void TakeFile(TAfsEntity& entity, const TAfsDescriptor& details, const std::string& folder);
  void TakeFolder(TAfsEntity& entity, const TAfsDescriptor& details, const std::string& folder);
  // Sets the name without renaming the volume or the contained inputs.
  void SetStoredName(std::string_view name) { TAdvNamed::SetName(name); }

  bool search_ = false;
  bool recurse_ = true;
  std::string mask_ = "*";
  double modified_ = 0;
  mutable TRef<TAfsVolume> volume_;
  int32_t volume_opens_ = 0;
  // The members the last search found; not stored, not copied.
  std::unordered_set<const TInput*> found_;
};

class TGenericFolders : public TContainers {
  ADV_CLASS(TGenericFolders, TContainers)
};
