#pragma once

// The storage volumes the storages choose between: TVFSVolume, a storage in
// one paged container file with 64 KB pages (the default), and TNTFSVolume, a
// storage in the named streams of one file, taken only on NTFS drives.

#include <string>

#include "foundation/volumes/AfsEntities.h"
#include "foundation/volumes/StreamVolumes.h"
#include "foundation/volumes/VirtualVolumes.h"

class TVFSVolume : public TVirtualVolume {
  ADV_CLASS(TVFSVolume, TVirtualVolume)

  static constexpr int32_t kStoragePageSize = 65536;

  // Page size 65536 (through SetAllocation), mode 1 (read-write, the
  // container made when missing), WriteThrough on.
  TVFSVolume();
  static TRef<TVFSVolume> CreateNamed(const std::string& path);

  std::string GetDescription() const { return "Vorlex VFS Storage"; }
};

// A storage in the named streams of one host file: the stream volume, with
// the drive test and its description.
class TNTFSVolume : public TStreamVolume {
  ADV_CLASS(TNTFSVolume, TStreamVolume)

  // True when the file system holding `path` is NTFS (the mount type "ntfs"
  // or "ntfs3", ignoring case).
  static bool Accepts(const std::string& path);

  std::string GetDescription() const { return "Vorlex NTFS Storage"; }
};
