/*
 * Answers questions about the volume behind a path by first settling on something that exists
 * there. NearestExisting climbs from the path to an entry that stat can read, and the status and
 * probe path it leaves feed both path queries. The allocation unit then comes from statvfs. The
 * type name comes from the mount table by device number, with the magic number from statfs as the
 * second source. Nothing is cached, so each call asks the system again.
 */
#include "platform/FileSystemUnits.h"

#include <fstream>
#include <linux/magic.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

namespace platform {

namespace {

// The path one level up: "/a/b" gives "/a", "a" gives ".", "/a" gives "/".
std::string ParentOf(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  // Doubled slashes resolve over two calls: "a//b" becomes "a/", and the next call strips that
  // slash before it looks for the parent.
  path.resize(slash);
  return path;
}

// The nearest of the path and its parents that exists, with its status (the
// nearest existing parent holds a path that does not exist yet); false, with
// errno set, when not even "." or "/" can be read.
bool NearestExisting(const std::string& path, std::string& probe, struct stat& data) {
  probe = path.empty() ? std::string(".") : path;
  while (::stat(probe.c_str(), &data) != 0) {
    // Any stat failure moves the probe up, not just a missing entry. ParentOf maps "." and "/" to
    // themselves, so without this test the loop would never end.
    if (probe == "." || probe == "/") return false;
    probe = ParentOf(probe);
  }
  return true;
}

std::string MountTypeOfDevice(dev_t device) {
  std::ifstream mounts("/proc/self/mountinfo");
  const std::string wanted = std::to_string(major(device)) + ":" + std::to_string(minor(device));
  std::string line;
  while (std::getline(mounts, line)) {
    // id parent major:minor root mount-point options [optional...] - type source ...
    std::istringstream fields(line);
    std::string id, parent, numbers;
    if (!(fields >> id >> parent >> numbers) || numbers != wanted) continue;
    // The number of optional fields varies, so the type cannot be found by counting words. Blanks
    // in paths are written as \040 in this table, so " - " does not match inside one.
    const size_t separator = line.find(" - ");
    if (separator == std::string::npos) continue;
    std::istringstream rest(line.substr(separator + 3));
    std::string type;
    if (rest >> type) return type;
  }
  return {};
}

}  // namespace

int64_t AllocationUnitOf(const std::string& path) {
  std::string probe;
  struct stat data {};
  struct statvfs volume {};
  if (!NearestExisting(path, probe, data) || ::statvfs(probe.c_str(), &volume) != 0) return 0;
  const unsigned long unit = volume.f_frsize ? volume.f_frsize : volume.f_bsize;
  return static_cast<int64_t>(unit);
}

std::string FileSystemName(const std::string& path) {
  std::string probe;
  struct stat data {};
  if (!NearestExisting(path, probe, data)) return {};
  // Asked first because it tells apart types that share a magic number, as ext3 and ext4 do. The
  // magic number serves when no line carries this device number.
  std::string name = MountTypeOfDevice(data.st_dev);
  if (!name.empty()) return name;
  struct statfs volume {};
  if (::statfs(probe.c_str(), &volume) != 0) return {};
  return FileSystemNameOfMagic(static_cast<uint64_t>(volume.f_type));
}

std::string FileSystemNameOfMagic(uint64_t magic) {
  struct Entry {
    uint64_t magic;
    const char* name;
  };
  static constexpr Entry kNames[] = {
      {EXT4_SUPER_MAGIC, "ext4"},
      {XFS_SUPER_MAGIC, "xfs"},
      {BTRFS_SUPER_MAGIC, "btrfs"},
      {TMPFS_MAGIC, "tmpfs"},
      {RAMFS_MAGIC, "ramfs"},
      {MSDOS_SUPER_MAGIC, "vfat"},
      {EXFAT_SUPER_MAGIC, "exfat"},
      {0x5346544e, "ntfs"},
      {F2FS_SUPER_MAGIC, "f2fs"},
      {0x2fc12fc1, "zfs"},
      {OVERLAYFS_SUPER_MAGIC, "overlay"},
      {FUSE_SUPER_MAGIC, "fuse"},
      {NFS_SUPER_MAGIC, "nfs"},
      {CIFS_SUPER_MAGIC, "cifs"},
      {SMB2_SUPER_MAGIC, "smb2"},
      {V9FS_MAGIC, "9p"},
      {ISOFS_SUPER_MAGIC, "iso9660"},
      {0x15013346, "udf"},
      {SQUASHFS_MAGIC, "squashfs"},
      {ECRYPTFS_SUPER_MAGIC, "ecryptfs"},
      {CEPH_SUPER_MAGIC, "ceph"},
      {PROC_SUPER_MAGIC, "proc"},
      {SYSFS_MAGIC, "sysfs"},
  };
  for (const Entry& entry : kNames) {
    if (entry.magic == magic) return entry.name;
  }
  return {};
}

}  // namespace platform
