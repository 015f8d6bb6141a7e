#include "platform/FileOperations.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <linux/magic.h>
#include <sstream>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// Closes a descriptor on every path; keeps errno of the failure being reported.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { Reset(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  // Closes now; false when closing reported an error (a failed write-back).
  bool Close() {
    if (fd_ < 0) return true;
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0;
  }

 private:
  void Reset() {
    if (fd_ >= 0) {
      const int saved = errno;
      ::close(fd_);
      errno = saved;
      fd_ = -1;
    }
  }
  int fd_;
};

bool WriteAll(int fd, const char* data, size_t count) {
  while (count > 0) {
    const ssize_t written = ::write(fd, data, count);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    count -= static_cast<size_t>(written);
  }
  return true;
}

bool CopyBytes(int from, int to) {
  std::vector<char> buffer(128 * 1024);
  for (;;) {
    const ssize_t got = ::read(from, buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (got == 0) return true;
    if (!WriteAll(to, buffer.data(), static_cast<size_t>(got))) return false;
  }
}

void RemoveQuietly(const std::string& path) {
  const int saved = errno;
  ::unlink(path.c_str());
  errno = saved;
}

bool Exists(const std::string& path) {
  struct stat data {};
  return ::lstat(path.c_str(), &data) == 0;
}

std::string ParentOf(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  path.resize(slash);
  return path;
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
    const size_t separator = line.find(" - ");
    if (separator == std::string::npos) continue;
    std::istringstream rest(line.substr(separator + 3));
    std::string type;
    if (rest >> type) return type;
  }
  return {};
}

}  // namespace

bool CopyFile(const std::string& source, const std::string& destination, bool fail_if_exists) {
  Descriptor from(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!from.Valid()) return false;
  struct stat source_data {};
  if (::fstat(from.Get(), &source_data) != 0) return false;
  if (!S_ISREG(source_data.st_mode)) {
    errno = S_ISDIR(source_data.st_mode) ? EISDIR : EINVAL;
    return false;
  }
  if (!fail_if_exists) {
    // Truncating the destination must never truncate the source.
    struct stat target_data {};
    if (::stat(destination.c_str(), &target_data) == 0 &&
        target_data.st_dev == source_data.st_dev && target_data.st_ino == source_data.st_ino) {
      errno = EINVAL;
      return false;
    }
  }
  const int create =
      O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | (fail_if_exists ? O_EXCL : O_TRUNC);
  Descriptor to(::open(destination.c_str(), create, source_data.st_mode & 0777));
  if (!to.Valid()) return false;
  const struct timespec times[2] = {source_data.st_atim, source_data.st_mtim};
  const bool copied = CopyBytes(from.Get(), to.Get()) &&
                      ::fchmod(to.Get(), source_data.st_mode & 0777) == 0 &&
                      ::futimens(to.Get(), times) == 0 && to.Close();
  if (!copied) RemoveQuietly(destination);
  return copied;
}

bool MoveFile(const std::string& source, const std::string& destination) {
  if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno == EINVAL || errno == ENOSYS) {
    // The file system cannot refuse to replace: look first.
    if (Exists(destination)) {
      errno = EEXIST;
      return false;
    }
    if (::rename(source.c_str(), destination.c_str()) == 0) return true;
  }
  if (errno != EXDEV) return false;
  struct stat data {};
  if (::lstat(source.c_str(), &data) != 0) return false;
  if (!S_ISREG(data.st_mode)) {
    errno = EXDEV;
    return false;
  }
  if (!CopyFile(source, destination, true)) return false;
  if (::unlink(source.c_str()) != 0) {
    RemoveQuietly(destination);
    return false;
  }
  return true;
}

bool MakeFolder(const std::string& path) { return ::mkdir(path.c_str(), 0777) == 0; }

bool RemoveEmptyFolder(const std::string& path) { return ::rmdir(path.c_str()) == 0; }

bool SetOwnerWritable(const std::string& path, bool writable) {
  struct stat data {};
  if (::stat(path.c_str(), &data) != 0) return false;
  mode_t mode = data.st_mode & 07777;
  mode = writable ? (mode | S_IWUSR) : (mode & ~(S_IWUSR | S_IWGRP | S_IWOTH));
  return ::chmod(path.c_str(), mode) == 0;
}

bool CanOpenForWriting(const std::string& path) {
  Descriptor file(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  return file.Valid();
}

bool CanCreateFile(const std::string& path) {
  Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666));
  if (!file.Valid()) return false;
  const bool closed = file.Close();
  return ::unlink(path.c_str()) == 0 && closed;
}

bool RegularFileSize(const std::string& path, uint64_t& size) {
  struct stat data {};
  if (::stat(path.c_str(), &data) != 0) return false;
  if (!S_ISREG(data.st_mode)) {
    errno = EINVAL;
    return false;
  }
  size = static_cast<uint64_t>(data.st_size);
  return true;
}

std::string FileSystemName(const std::string& path) {
  // The nearest existing parent holds a path that does not exist yet.
  std::string probe = path.empty() ? std::string(".") : path;
  struct stat data {};
  while (::stat(probe.c_str(), &data) != 0) {
    if (probe == "." || probe == "/") return {};
    probe = ParentOf(probe);
  }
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
