#include "foundation/support/AdvFolders.h"

#include <set>
#include <utility>

#include "foundation/objects/AsciiCase.h"
#include "foundation/support/AdvFileRoutines.h"
#include "foundation/support/AdvPaths.h"
#include "platform/FileOperations.h"
#include "platform/FileStatus.h"
#include "platform/Files.h"
#include "platform/FolderListing.h"

namespace {

const std::string kLineEnd = "\r\n";

bool IsDotOrDotDot(const std::string& name) { return name == "." || name == ".."; }

bool IsLink(const TSearchRec& entry) {
  return (entry.attributes & kFileAttributeReparsePoint) != 0;
}

bool IsFolder(const TSearchRec& entry) { return (entry.attributes & kFileAttributeDirectory) != 0; }

// Makes one folder; true also when another process made it meanwhile.
bool MakeOneFolder(const std::string& path) {
  return platform::MakeFolder(path) || FolderExists(path);
}

// The folders a copy has made or copies into, by identity, so that a copy
// whose destination lies inside its source never copies into itself.
class TCopyTargets {
 public:
  void Add(const std::string& folder) {
    platform::FileStatus status;
    if (platform::QueryFile(folder, status)) targets_.emplace(status.device, status.inode);
  }
  bool Contains(const std::string& folder) const {
    platform::FileStatus status;
    return platform::QueryFile(folder, status) &&
           targets_.count({status.device, status.inode}) != 0;
  }

 private:
  std::set<std::pair<uint64_t, uint64_t>> targets_;
};

// Source and destination are a folder ready to copy from and one to copy into.
bool PrepareCopy(const std::string& source, const std::string& destination, TCopyTargets& targets) {
  const bool ready =
      FolderExists(source) && (FolderExists(destination) || FolderForce(destination));
  if (ready) targets.Add(destination);
  return ready;
}

// What a folder copy does with the entries it finds.
struct TCopyRules {
  bool move = false;           // files are moved instead of copied
  bool recursive = false;      // sub-folders are copied too
  bool keep_creation = false;  // a copied file takes the source's creation time
  const std::vector<std::string>* excluded = nullptr;  // file names left alone
  std::vector<std::string>* not_copied = nullptr;      // source paths left behind
};

// Copies a file over whatever has its name through a temporary file beside
// it, renamed into place once whole; never onto the source itself.
bool CopyOverThroughTemporary(const std::string& source, const std::string& target) {
  platform::FileStatus source_status;
  platform::FileStatus target_status;
  if (platform::QueryFile(target, target_status) && platform::QueryFile(source, source_status) &&
      target_status.device == source_status.device && target_status.inode == source_status.inode) {
    return false;
  }
  const std::string temporary = FileTemporaryNameBeside(target);
  if (!FileCopy(source, temporary, true)) return false;
  if (!platform::RenameFile(temporary, target)) {
    FileDelete(temporary);
    return false;
  }
  return true;
}

// One file of a folder copy moved or copied by the rules; false when it was
// left behind.
bool CopyOneEntry(const std::string& source_path, const std::string& target_path,
                  const TCopyRules& rules) {
  if (rules.move) return FileMove(source_path, target_path);
  if (!CopyOverThroughTemporary(source_path, target_path)) return false;
  if (rules.keep_creation) SetFileCreated(target_path, FileGetCreationTime(source_path));
  return true;
}

// Copies the entries of `source` matching the masks into `destination`; both
// are joined to names as they are. Sub-folders go with the mask "*" and all
// attributes.
bool CopyEntries(const std::string& source, const std::string& destination, const std::string& mask,
                 uint32_t attributes, const TCopyRules& rules, TCopyTargets& targets) {
  if (!PrepareCopy(source, destination, targets)) return false;
  TSearchRec entry;
  for (int found = FileFindFirst(source + mask, attributes, entry); found == 0;
       found = FileFindNext(entry)) {
    if (IsDotOrDotDot(entry.name)) continue;
    const std::string source_path = source + entry.name;
    const std::string target_path = destination + entry.name;
    bool left_behind = false;
    if (IsFolder(entry)) {
      if (rules.recursive && !IsLink(entry) && !targets.Contains(source_path)) {
        left_behind = !CopyEntries(source_path + kPathDelimiter, target_path + kPathDelimiter,
                                   "*", kFileAttributesAny, rules, targets);
      }
    } else if (rules.excluded && !StringNotInArray(entry.name, *rules.excluded)) {
      continue;
    } else {
      left_behind = !CopyOneEntry(source_path, target_path, rules);
    }
    if (left_behind && rules.not_copied) rules.not_copied->push_back(source_path);
  }
  FileFindClose(entry);
  return true;
}

void CollectFiles(const std::string& folder, std::string& list) {
  const std::string base = PathIncludeTrailingDelimiter(folder);
  TSearchRec entry;
  for (int found = FileFindFirst(base + "*", kFileAttributesAny, entry); found == 0;
       found = FileFindNext(entry)) {
    if (IsDotOrDotDot(entry.name)) continue;
    if (!IsFolder(entry)) {
      list += base + entry.name + kLineEnd;
    } else if (!IsLink(entry)) {
      CollectFiles(base + entry.name, list);
    }
  }
  FileFindClose(entry);
}

std::string NumberedName(const std::string& file_name, int depth) {
  if (depth == 0) return file_name;
  std::string name = file_name;
  const size_t dot = name.find('.');
  name.insert(dot == std::string::npos ? 0 : dot, std::to_string(depth));
  return name;
}

// Copies to a name that must not exist yet, and gives the copy the source's
// creation time.
bool CopyKeepingCreation(const std::string& source, const std::string& target) {
  if (!FileCopy(source, target, true)) return false;
  SetFileCreated(target, FileGetCreationTime(source));
  return true;
}

}  // namespace

bool FolderForce(const std::string& path) {
  if (path.empty()) return false;
  std::string folder = path;
  while (!folder.empty() && folder.back() == kPathDelimiter) folder.pop_back();
  // The root, or a drive alone: nothing to create.
  if (folder.empty() || (folder.size() == 2 && PathDrive(folder) == folder)) return true;
  if (FolderExists(folder)) return true;
  const std::string parent = PathFolder(folder, kPathDelimiter);
  if (parent == folder) return true;
  if (!parent.empty() && !FolderForce(parent)) return false;
  return MakeOneFolder(folder);
}

std::string FolderSubfolders(const std::string& folder, const std::string& mask) {
  const std::string base = PathIncludeTrailingDelimiter(folder);
  std::string list;
  TSearchRec entry;
  for (int found = FileFindFirst(base + mask, kFileAttributeDirectory, entry); found == 0;
       found = FileFindNext(entry)) {
    if (!IsDotOrDotDot(entry.name)) list += base + entry.name + kLineEnd;
  }
  FileFindClose(entry);
  return list;
}

std::string FolderFiles(const std::string& folder) {
  std::string list;
  CollectFiles(folder, list);
  return list;
}

bool FolderDelete(const std::string& folder) {
  if (folder.empty()) return false;
  return platform::RemoveFolderTree(folder);
}

void FolderDeleteAll(const std::string& folder) { FolderDelete(folder); }

bool FolderCopy(const std::string& source, const std::string& destination, const std::string& mask,
                bool recursive, uint32_t attributes, std::vector<std::string>* not_copied) {
  // An empty name is no folder (with a '/' added it would be the root).
  if (source.empty() || destination.empty()) return false;
  TCopyTargets targets;
  TCopyRules rules;
  rules.recursive = recursive;
  rules.keep_creation = true;
  rules.not_copied = not_copied;
  return CopyEntries(PathIncludeTrailingDelimiter(source),
                     PathIncludeTrailingDelimiter(destination), mask, attributes, rules, targets);
}

bool FolderCopyFiles(const std::string& source, const std::string& destination,
                     const std::string& mask, bool move, bool recursive, uint32_t attributes,
                     const std::vector<std::string>& excluded,
                     std::vector<std::string>* not_copied) {
  TCopyTargets targets;
  TCopyRules rules;
  rules.move = move;
  rules.recursive = recursive;
  rules.excluded = &excluded;
  rules.not_copied = not_copied;
  return CopyEntries(source, destination, mask, attributes, rules, targets);
}

bool FileCopyNumbered(const std::string& file_name, const std::string& source_folder,
                      const std::string& target_folder, int mode, int depth) {
  const std::string source = source_folder + file_name;
  const std::string target = target_folder + NumberedName(file_name, depth);
  if (!FileExists(target)) return CopyKeepingCreation(source, target);
  const std::string next = target_folder + NumberedName(file_name, depth + 1);
  auto go_deeper = [&] {
    if (FileExists(next)) {
      return FileCopyNumbered(file_name, source_folder, target_folder, mode, depth + 1);
    }
    return CopyKeepingCreation(source, next);
  };
  switch (FileTimeCompare(FileGetLastWriteTime(source), FileGetLastWriteTime(target))) {
    case 0:
      return false;
    case -1:
      if (FileTimeCompare(FileGetCreationTime(source), FileGetCreationTime(target)) <= 0) {
        return false;
      }
      return go_deeper();
    default:
      if (mode == 0) return FileCopy(source, next, true);
      if (mode == 1) return go_deeper();
      return false;
  }
}

bool StringNotInArray(std::string_view text, const std::vector<std::string>& texts) {
  for (const std::string& each : texts) {
    if (AsciiEqualsIgnoreCase(text, each)) return false;
  }
  return true;
}
