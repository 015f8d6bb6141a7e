#pragma once

// A folder of the local disk as a volume of the abstract file system: its
// files, and its sub-folders as folder entities whose own volumes are rooted
// at them. Generic folder inputs read log files through it.
//
// Name is the folder path with a trailing '/'; file names are joined to it as
// they are, after a check that they stay inside it (no leading delimiter, no
// ".." segment): a name that would leave the folder raises EAfs on open,
// delete and rename. The folders of a name and the file itself are then
// entered without following a symbolic link, so a link placed inside the
// folder never leads an open, read, write, delete or rename outside it: such
// a name fails as the system refuses it ("Failed to open file", "Unable to
// rename", false from Exists). Links are not listed. The folder named by the
// root volume is taken as it is given. The handle of an open file is its
// system file handle.
//
// Modes: a file opens with the smaller of the requested mode and the
// volume's, so a volume opened for reading never creates or writes anything.
//   0 read, open existing; 1 read-write, open always; 2 read-write, created
//   or emptied.
// Sharing is not enforced on this system (files are not locked against
// other openers); the share value is accepted and not used.
//
// Threads: no locks; each open file is its own handle and belongs to one
// thread at a time.

#include <cstdint>
#include <string>

#include "foundation/support/AdvFileSupport.h"
#include "foundation/volumes/AfsEntities.h"

class TWindowsVolume : public TAfsVolume {
  ADV_CLASS(TWindowsVolume, TAfsVolume)

  TWindowsVolume() = default;
  static TRef<TWindowsVolume> CreateNamed(const std::string& folder);

  // The allocation unit of the file system that holds the folder.
  int32_t GetAllocation() override;
  // A missing folder: in mode 0 "Could not open volume."; otherwise the
  // folder and its missing parents are made, and "Could not create folder
  // <folder>" when that fails.
  void Open() override;
  // Deletes the folder with its content and makes it again.
  void Format() override;
  void Close() override {}
  void DeleteVolume() override;
  bool VolumeExists() override;

  // "Failed to open file \"<path>\"." when the system refuses. With an
  // effective mode above 0 the file's folder is made first.
  TAfsHandle OpenFile(const std::string& name, uint8_t mode, uint8_t share) override;
  // Exactly `count` bytes; a file that ends first: "Attempted to read past
  // end of file"; a failed call: "Unable to read the requested number of
  // bytes [...]".
  void Read(TAfsHandle handle, void* buffer, int32_t count) override;
  // "Unable to write the requested number of bytes [...]".
  void Write(TAfsHandle handle, const void* buffer, int32_t count) override;
  void CloseFile(TAfsHandle handle) override;
  // The open file's last write time as a local date-time; -1 when the
  // system cannot tell.
  double GetFileModified(TAfsHandle handle) override;
  void SetFileModified(TAfsHandle /*handle*/, double /*modified*/) override {}
  // 0 when the size cannot be had.
  int64_t GetFileSize(TAfsHandle handle) override;
  // "Unable to get the file position [...]".
  int64_t GetFilePosition(TAfsHandle handle) override;
  // "Unable to set the file position [...]".
  void SetPosition(TAfsHandle handle, int64_t position) override;

  // True for a regular file reached without a link; false also for a name
  // that would leave the folder.
  bool Exists(const std::string& name) override;
  // Moves the file `old_name` of the folder to `new_name` of the folder (on
  // the same file system); an existing file of the new name is not replaced. Failure: "Unable to
  // rename \"<old>\" to \"<new>\" [...]".
  void Rename(const std::string& old_name, const std::string& new_name) override;
  // Removes the file (a link itself, never what it leads to); a file that is
  // not there is not an error.
  void Delete(const std::string& name) override;

  // A TWindowsIterator over the folder; CloseIterator frees it.
  TAfsIterator* OpenIterator() override;
  void CloseIterator(TAfsIterator* iterator) override;

  std::string GetDelimiter() override { return "/"; }

  // The folder that bounds this volume: its own Name, or, for the volume of a
  // sub-folder found by the iterator, the bound of the volume it was found
  // in, so that a sub-folder replaced by a link later leads nowhere. A Name
  // outside the bound makes the Name its own bound.
  const std::string& Root() const;
  void SetRoot(const std::string& root) { root_ = root; }

  void Assign(const TAdvObject* source) override;

 private:
  // The name below Root of the file `name` of this volume, after the check
  // that it stays inside the folder (raises from `method` otherwise).
  std::string RelativeOf(const char* method, const std::string& name) const;
  // The folder of this volume below Root ("" for Root itself).
  std::string RelativeFolder() const { return Name().substr(Root().size()); }

  std::string root_;  // empty: the Name

  friend class TWindowsIterator;
};

// Walks the entries of a volume's folder: files as file entities bound to the
// volume, sub-folders as folder entities named "name/" bound to a clone of the
// volume rooted at the sub-folder. "." and ".." never appear, and neither does
// a symbolic link (the volume would refuse to open it), so a walk down the
// folder entities cannot loop or leave the folder.
class TWindowsIterator : public TAfsIterator {
  ADV_CLASS(TWindowsIterator, TAfsIterator)

  TWindowsIterator();

  // Name + "*".
  const std::string& Pattern() const { return pattern_; }
  void SetPattern(const std::string& pattern) { pattern_ = pattern; }

  // Binds the entities and starts the search: a folder that cannot be read
  // raises "First" with the system's error text.
  void First() override;
  // The next entry; at the end the search is closed and More is false.
  void Next() override;
  bool More() const override { return more_; }
  // Borrowed; changes with every Next.
  TAfsEntity* Current() override;
  // Name, size and the last write time as a local date-time.
  TAfsDescriptor* Details() override;

 protected:
  ~TWindowsIterator() override;

 private:
  // Moves on from a found entry past those that are not listed; `found` is
  // the search's answer for it. At the end the search is closed; a failure
  // other than the end raises from `method` with its error text.
  void Settle(int found, const char* method);
  // Starts the search of the pattern; 0 or the system's error number.
  int FindFirst();
  bool IsFolder() const { return (entry_.attributes & kFileAttributeDirectory) != 0; }

  std::string pattern_;
  TRef<TAfsFolder> folder_;
  TRef<TAfsFile> file_;
  TSearchRec entry_;
  bool more_ = false;
};
