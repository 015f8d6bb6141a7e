/*
 * Readies a paged container volume by setting its page size and mode before the factory names it,
 * and recognises NTFS purely by comparing the path's file system name.
 */
#include "foundation/volumes/Volumes.h"

#include "foundation/objects/AsciiCase.h"
#include "foundation/support/AdvPaths.h"

TVFSVolume::TVFSVolume() {
  SetAllocation(kStoragePageSize);
  SetMode(kAfsModeReadWrite);
}

TRef<TVFSVolume> TVFSVolume::CreateNamed(const std::string& path) {
  auto volume = MakeRef<TVFSVolume>();
  volume->SetName(path);
  return volume;
}

bool TNTFSVolume::Accepts(const std::string& path) {
  // The kernel's two NTFS drivers mount as "ntfs" and "ntfs3".
  const std::string name = PathFileSystemName(path);
  return AsciiEqualsIgnoreCase(name, "NTFS") || AsciiEqualsIgnoreCase(name, "ntfs3");
}
