/*
 * Carries out file operations that were set up earlier as objects. A list runs its entries in
 * order through the virtual Execute, so a nested list runs like a single item. An item's Execute
 * calls Perform, which picks the operation by Kind and reports failure as false. Success is kept
 * on each action, so a caller can look up afterwards which ones failed.
 */
#include "app/FileActions.h"

#include "foundation/support/AdvFileSupport.h"
#include "foundation/support/AdvFolders.h"
#include "platform/FileOperations.h"
#include "platform/FileStatus.h"
#include "platform/Files.h"
#include "platform/PrivateFolders.h"

namespace {

// The folder part of a path, with its trailing '/'; "" for a bare name.
std::string FileActionFolderOf(const std::string& path) {
  // "a/b.txt" gives "a/", and "/b.txt" gives "/".
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// True for a regular file that is not a link.
bool IsPlainFile(const std::string& path) {
  platform::FileStatus status;
  return platform::QueryFile(path, status) && status.kind == platform::FileKind::kRegular;
}

bool IsFolder(const std::string& path) {
  platform::FileStatus status;
  return platform::QueryFile(path, status) && status.kind == platform::FileKind::kDirectory;
}

std::string WithSlash(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

bool MakeFolderOf(const std::string& path) {
  const std::string folder = FileActionFolderOf(path);
  // A bare name has no folder to make, which counts as success.
  return folder.empty() || FolderForce(folder);
}

// Copies through a new temporary file beside the destination, renamed over
// it once whole.
bool CopyReplacing(const std::string& source, const std::string& destination) {
  std::string temporary;
  const std::string folder = FileActionFolderOf(destination);
  // Creating the file claims a unique name. It lies in the destination's own folder so that the
  // rename stays within one file system; a bare destination name uses the current folder.
  const int handle =
      platform::MakeUniqueFile(folder.empty() ? std::string("./") : folder, ".copy-", temporary);
  if (handle < 0) return false;
  platform::CloseFile(handle);
  // If either the copy or the rename fails, the temporary file is removed and the destination has
  // not been touched.
  if (!platform::CopyFile(source, temporary, false) ||
      !platform::RenameFile(temporary, destination)) {
    platform::RemoveFile(temporary);
    return false;
  }
  return true;
}

}  // namespace

TFileActionItem::TFileActionItem(std::string source, int32_t kind, TExceptions exceptions,
                                 std::string caption, std::string destination)
    : Kind(kind),
      Source(std::move(source)),
      Destination(std::move(destination)),
      Caption(std::move(caption)),
      Exceptions(std::move(exceptions)) {}

void TFileActionItem::Reset() {
  Succeeded = false;
  Enabled = true;
}

bool TFileActionItem::Execute() {
  // Answering true keeps a disabled item from failing its list. Succeeded is not updated and keeps
  // its former value until Reset.
  if (!Enabled) return true;
  Succeeded = Perform();
  return Succeeded;
}

bool TFileActionItem::Perform() {
  static const std::vector<std::string> kNoExceptions;
  const std::vector<std::string>& exceptions = Exceptions ? *Exceptions : kNoExceptions;
  NotMoved.clear();
  switch (Kind) {
    case 0:
      // The order matters: a missing or unsuitable source stops the chain before any destination
      // folder is made.
      return IsPlainFile(Source) && MakeFolderOf(Destination) && CopyReplacing(Source, Destination);
    case 1:
      return IsPlainFile(Source) && MakeFolderOf(Destination) &&
             platform::MoveFile(Source, Destination);
    case 2:
      return platform::RemoveFile(Source);
    case 3:
      return FolderCopy(Source, Destination, "*", true, kFileAttributesAny, &NotMoved) &&
             NotMoved.empty();
    case 4:
    case 5:
      if (!IsFolder(Source)) return false;
      // The two kinds share this call, and the Kind == 5 argument is all that tells moving from
      // copying.
      return FolderCopyFiles(WithSlash(Source), WithSlash(Destination), "*", Kind == 5, true,
                             kFileAttributesAny, exceptions, &NotMoved) &&
             NotMoved.empty();
    default:
      return false;
  }
}

bool TFileActionList::Execute() {
  if (!Enabled) return true;
  bool all = true;
  for (const auto& item : items_) {
    // The result is gathered in a flag instead of returning early, so one failure does not keep
    // later entries from running.
    if (!item->Execute()) all = false;
  }
  Succeeded = all;
  return all;
}
