#pragma once

// Reading the entries of a folder, and removing a folder with everything in
// it. Neither ever follows a symbolic link found inside the folder.

#include <string>

#include "platform/FileStatus.h"

namespace platform {

// Reads a folder's entries one at a time, "." and ".." included, in the order
// the file system keeps them. A link named as the folder itself is followed.
class FolderReader {
 public:
  FolderReader() = default;
  ~FolderReader();
  FolderReader(const FolderReader&) = delete;
  FolderReader& operator=(const FolderReader&) = delete;

  // Opens the folder; false, with errno set, when it cannot be read.
  bool Open(const std::string& folder);
  // Opens the folder `relative` below `folder` without following a link on
  // the way (OpenFolderBelow of ContainedFiles.h); empty means `folder`.
  bool OpenBelow(const std::string& folder, const std::string& relative);
  // The next entry and its status; false at the end. Entries that vanish
  // while the folder is read are passed over.
  bool Next(std::string& name, FileStatus& status);
  void Close();

 private:
  void* folder_ = nullptr;  // DIR*
};

// Removes every entry of a folder, depth first, then the folder itself, and
// answers whether the folder is gone. Failures on entries are passed over. A
// sub-folder that its owner may not change is made so (owner read, write and
// search) before it is emptied. A symbolic link is removed, never entered,
// whether it is an entry or `folder` itself.
bool RemoveFolderTree(const std::string& folder);

}  // namespace platform
