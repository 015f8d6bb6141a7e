/*
 * Collects a storage's facts as display text and changes its file through free functions that
 * share no state. Moving and changing the permission are left to the platform layer; the functions
 * here turn its outcome into a message or a bool for the dialog.
 */
#include "views/storages/StorageProperties.h"

#include <cerrno>
#include <sys/stat.h>

#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvPaths.h"
#include "foundation/support/AdvStrings.h"
#include "model/inputs/Periods.h"
#include "model/selection/Metrics.h"
#include "model/storage/StorageInputs.h"
#include "model/storage/Storages.h"
#include "platform/FileOperations.h"
#include "platform/Files.h"
#include "platform/SystemErrors.h"

TStorageFacts StorageFactsFor(const TStorage& storage, int32_t size_unit, int32_t hits_format) {
  TStorageFacts facts;
  facts.created = storage.Product();
  const int64_t files = storage.Inputs()->GetFileCount();
  // Counts only the direct entries of the storage's inputs, and each of them counts as a folder.
  const int64_t folders = storage.Inputs()->Count();
  facts.contains = RealToStringNumber(static_cast<double>(files), 0) + " " +
                   StringPlural("file", files) + ", " +
                   RealToStringNumber(static_cast<double>(folders), 0) + " " +
                   StringPlural("folder", folders);
  facts.size = FormatSizeWithUnit(size_unit, storage.GetSize());
  facts.hits = FormatCountColumn(hits_format, static_cast<int64_t>(storage.GetHits()));
  facts.days = storage.Periods()->Description();
  facts.type = storage.FormatName();
  return facts;
}

std::string MoveStorageFile(const std::string& from, const std::string& to,
                            const TStorageMoveProgress& progress) {
  if (platform::MoveFile(from, to, progress)) return {};
  // Taken at once, because later library calls may overwrite errno.
  const int code = errno;
  // A stop asked for by the progress callback arrives as ECANCELED and gets a message without a
  // system reason.
  if (code == ECANCELED) return "The storage was not moved: the move was stopped.";
  return "Unable to rename the storage to\r'" + to + "'\r\r[" + platform::ErrorText(code) + "]";
}

bool StorageMoveCopies(const std::string& from, const std::string& to) {
  struct stat source {};
  struct stat folder {};
  if (::stat(from.c_str(), &source) != 0) return false;
  // The target file need not exist yet, so its folder is looked at instead.
  if (::stat(PathFolder(to).c_str(), &folder) != 0) return false;
  // Different device numbers mean different file systems, where a rename cannot work: 5 for the
  // source and 8 for the folder gives true.
  return source.st_dev != folder.st_dev;
}

bool StorageFileReadOnly(const std::string& path) {
  uint32_t mode = 0;
  if (!platform::FileModeOf(path, &mode)) return false;
  // Only the owner's bit counts: mode 0444 gives true, 0644 false, and 0464 true although the
  // group may write.
  return (mode & S_IWUSR) == 0;
}

bool SetStorageFileReadOnly(const std::string& path, bool read_only) {
  return platform::SetOwnerWritable(path, !read_only);
}
