/*
 * Completes typed storage names into file paths, tests by access rights whether such a file could
 * be written, and keeps the state behind a storage chooser. The chooser copies the paths of the
 * open storages into names_ when loading and looks the storage up again by path whenever a row is
 * asked about. Choose records a row or ticks a radio, then ChoiceKind derives path_ from that
 * state. Typed text arrives through LocationChanged, which ends in the same two steps.
 */
#include "views/import/StorageChoices.h"

#include <unistd.h>

#include <cerrno>
#include <sys/stat.h>

#include "foundation/support/AdvDates.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvPaths.h"
#include "foundation/support/AdvStrings.h"
#include "foundation/support/DateTimeFormats.h"
#include "model/loaders/Loaders.h"
#include "model/storage/StorageLists.h"
#include "model/storage/StorageNames.h"
#include "model/storage/Storages.h"

namespace {

// The size test comes first because the start position of substr is an unsigned difference, which
// would wrap round for a shorter path.
bool EndsWithStorageExtension(std::string_view path) {
  constexpr std::string_view extension(kStorageExtension);
  return path.size() >= extension.size() &&
         StringCompareInsensitive(path.substr(path.size() - extension.size()), extension) == 0;
}

// Without a storages folder the name comes back unchanged and so stays relative.
std::string InStoragesFolder(std::string_view storages_folder, std::string_view name) {
  if (storages_folder.empty()) return std::string(name);
  return PathIncludeTrailingDelimiter(storages_folder) + std::string(name);
}

// Any failure of stat counts as missing, including a link whose target is gone or a folder that
// may not be searched.
bool PathExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

}  // namespace

std::string CompleteChosenStoragePath(std::string_view path, std::string_view storages_folder) {
  // A lone "/" counts as a name, not as an absolute path. With the folder "/data", "sub/web"
  // becomes "/data/sub/web.Storage".
  std::string result = path.size() < 2 || path.front() != '/'
                           ? InStoragesFolder(storages_folder, path)
                           : std::string(path);
  if (!EndsWithStorageExtension(result)) result += kStorageExtension;
  return result;
}

// Unlike CompleteChosenStoragePath, any "/" keeps the storages folder out: "sub/web" becomes
// "sub/web.Storage", still relative. Another extension is kept and added to, so "web.log" becomes
// "web.log.Storage".
std::string CompleteNewStoragePath(std::string_view name, std::string_view storages_folder) {
  // Only "/" separates folders here (no drive letters).
  std::string result = name.find('/') == std::string_view::npos
                           ? InStoragesFolder(storages_folder, name)
                           : std::string(name);
  if (StringCompareInsensitive(PathExtension(result), kStorageExtension) != 0) {
    result += kStorageExtension;
  }
  return result;
}

std::string StorageLocationText(std::string_view path, std::string_view storages_folder) {
  // The trailing delimiter is part of the comparison, so "/data2/web.Storage" does not pass as
  // lying in "/data".
  const std::string folder = PathIncludeTrailingDelimiter(storages_folder);
  if (!storages_folder.empty() && path.size() >= folder.size() &&
      StringCompareInsensitive(path.substr(0, folder.size()), folder) == 0) {
    return PathTitle(path);
  }
  return std::string(path);
}

std::string NewStorageExample(std::string_view name) {
  return "e.g. " + FormatDateTime("yyyy-mm-dd", DateNow()) + " " + PathFilename(name);
}

TStorageFileCheck CheckStorageFile(const std::string& path) {
  if (path.empty()) return TStorageFileCheck::NotWritable;
  if (PathExists(path)) {
    return ::access(path.c_str(), W_OK) == 0 ? TStorageFileCheck::ExistsWritable
                                             : TStorageFileCheck::NotWritable;
  }
  // A new file: the nearest folder that exists must let us add entries
  // (the folders below it are made with the storage).
  std::string folder = PathExcludeTrailingDelimiter(PathFolder(path));
  // Climbs to the nearest existing folder: for "/data/a/b/x.Storage" with only "/data" present it
  // tries "/data/a/b", then "/data/a", and stops at "/data".
  while (!folder.empty() && !PathExists(folder)) {
    folder = PathExcludeTrailingDelimiter(PathFolder(folder));
  }
  // No folder part is left: an absolute path falls back to the root, a relative one to the working
  // directory.
  if (folder.empty()) folder = path.front() == '/' ? "/" : ".";
  // Adding an entry to a folder needs both write and search permission on it.
  return ::access(folder.c_str(), W_OK | X_OK) == 0 ? TStorageFileCheck::Creatable
                                                    : TStorageFileCheck::NotWritable;
}

void TStorageChooser::LoadStorages() {
  names_.clear();
  if (storages_) {
    for (int32_t i = 0; i < storages_->Count(); ++i) names_.push_back(storages_->GetStorage(i)->Path());
  }
  last_enabled_ = storages_ && !last_storage_.empty() && storages_->Find(last_storage_) != nullptr;
  if (!path_.empty()) {
    // A path that is not listed leaves -1, which equals kNamedRow, so the named radio is ticked
    // and path_ is then taken from location_.
    int32_t row = -1;
    for (int32_t i = 0; i < RowCount(); ++i) {
      if (names_[i] == path_) row = i;
    }
    Choose(row);
  } else {
    // With no rows this is 0 - 1 = -1, again kNamedRow: an empty list falls to the named radio.
    Choose(RowCount() - 1);
  }
  loaded_ = true;
}

// Looks up by path and not by row number, since the storages can be sorted or closed after the
// rows were loaded.
TStorage* TStorageChooser::RowStorage(int32_t row) const {
  if (!storages_ || row < 0 || row >= RowCount()) return nullptr;
  const int32_t index = storages_->IndexOf(names_[row]);
  return index >= 0 ? storages_->GetStorage(index) : nullptr;
}

bool TStorageChooser::IsUsableRow(int32_t row) const {
  const TStorage* storage = RowStorage(row);
  return storage && !storage->Locked();
}

void TStorageChooser::Choose(int32_t index) {
  if (IsUsableRow(index)) {
    chosen_ = index;
    named_ticked_ = false;
    last_ticked_ = false;
  } else {
    // A locked storage's row lands here too. It becomes the chosen row but leaves both radios as
    // they were, so a ticked radio still decides the path.
    chosen_ = index;
    if (index == kLastRow) {
      last_ticked_ = true;
      named_ticked_ = false;
    } else if (index == kNamedRow) {
      named_ticked_ = true;
      last_ticked_ = false;
    }
  }
  // Called for its side effect of bringing path_ into line with the new choice.
  ChoiceKind();
}

// The named radio is tested first, so it wins if both are ticked. A locked row answers None,
// though path_ still receives its path.
TStorageChoiceKind TStorageChooser::ChoiceKind() {
  if (named_ticked_) {
    path_ = location_;
    return TStorageChoiceKind::Named;
  }
  if (last_ticked_) {
    path_ = last_storage_;
    return TStorageChoiceKind::Existing;
  }
  path_ = ChosenName();
  return IsUsableRow(chosen_) ? TStorageChoiceKind::Existing : TStorageChoiceKind::None;
}

std::string TStorageChooser::GetStoragePath() const {
  return CompleteChosenStoragePath(path_, storages_folder_);
}

void TStorageChooser::SetStorage(const std::string& path) {
  if (path.empty()) {
    Choose(RowCount() - 1);
    return;
  }
  for (int32_t i = 0; i < RowCount(); ++i) {
    if (names_[i] == path) {
      Choose(i);
      return;
    }
  }
  LocationChanged(StorageLocationText(path, storages_folder_));
}

void TStorageChooser::LocationChanged(const std::string& text) {
  location_ = text;
  // The same text again changes neither the choice nor loaded_. Otherwise location_ must already
  // be set, because Choose copies it into path_.
  if (text == path_) return;
  path_ = text;
  Choose(kNamedRow);
  loaded_ = false;
}

int32_t TStorageChooser::RowImage(int32_t row) const {
  const TStorage* storage = RowStorage(row);
  return storage && storage->Locked() ? 1 : 0;
}

int32_t TStorageChooser::RowState(int32_t row) const {
  const TStorage* storage = RowStorage(row);
  // Locked takes precedence over chosen, so a locked row shows 3 even when it is the chosen one.
  if (storage && storage->Locked()) return 3;
  return row == chosen_ ? 1 : 0;
}

// The row is not checked and must lie from 0 to RowCount() - 1, unlike in RowStorage.
std::string TStorageChooser::RowName(int32_t row) const {
  const std::string& path = names_[row];
  return EncodeHTML(storages_ ? storages_->DisplayName(path)
                              : StorageRelativeName(storages_folder_, path));
}

std::string TStorageChooser::RowLoader(int32_t row) const {
  const TStorage* storage = RowStorage(row);
  if (!storage) return {};
  const std::string name = storage->Loader() ? storage->Loader()->FormatName() : "Unknown";
  return "<i>(" + EncodeHTML(name) + ") </i>";
}

std::string TStorageChooser::ChosenName() const {
  return chosen_ >= 0 && chosen_ < RowCount() ? names_[chosen_] : std::string();
}

std::string TStorageChooser::NamedCaption() const {
  return OpenExisting ? "Open an existing storage from disk"
                      : "Create a new storage for you log files";
}
