#pragma once

// How the storage choice turns what a user typed or picked into a storage
// file, with no widget: completing a typed name, the location shown for a
// path, whether a file can be written, and the chooser's state (the list
// of open storages, the two radio buttons and the typed location).
//
// Paths are this system's: a path is absolute when it starts with "/"; the
// extension ".Storage" is recognised in any case. Main thread.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TStorage;
class TStorages;

inline constexpr char kStorageExtension[] = ".Storage";

// A typed storage path made whole: a relative path gets the storages
// folder in front; ".Storage" is appended unless it ends with it already
// (in any case).
std::string CompleteChosenStoragePath(std::string_view path, std::string_view storages_folder);
// A storage file named on the "Storage" page or in the new-storage frame:
// a name without a folder part gets the storages folder; one whose
// extension is not ".Storage" (in any case) gets it.
std::string CompleteNewStoragePath(std::string_view name, std::string_view storages_folder);
// What the location edit shows for a path: the file's title when the path
// lies in the storages folder (ignoring case), else the whole path.
std::string StorageLocationText(std::string_view path, std::string_view storages_folder);
// "e.g. " + today ("yyyy-mm-dd") + " " + the file name of `name`.
std::string NewStorageExample(std::string_view name);

// Whether a storage file can be written, asked of the file system by its
// access rights alone (nothing is created): an existing file that can be
// written; a new file whose nearest existing folder can be written into;
// else not writable.
enum class TStorageFileCheck : uint8_t { Creatable, ExistsWritable, NotWritable };
TStorageFileCheck CheckStorageFile(const std::string& path);

// What the chooser's choice is: nothing usable, an open storage, or a
// named file (new, or one to open).
enum class TStorageChoiceKind : uint8_t { None = 0, Existing = 1, Named = 2 };

// The storage chooser's state. Rows are the open storages' paths as loaded;
// row -1 is the new-storage radio, -2 the most-recent radio.
class TStorageChooser {
 public:
  static constexpr int32_t kNamedRow = -1;
  static constexpr int32_t kLastRow = -2;

  // Borrowed; may be none (nothing listed).
  void SetStorages(TStorages* storages) { storages_ = storages; }
  TStorages* Storages() const { return storages_; }
  void SetStoragesFolder(std::string_view folder) { storages_folder_.assign(folder); }
  const std::string& StoragesFolder() const { return storages_folder_; }
  // The settings' last storage.
  void SetLastStorage(std::string_view path) { last_storage_.assign(path); }

  // Lists the open storages; the most-recent radio is offered only when the
  // last storage is open; chooses the row of Path when set, else the last
  // row; marks the chooser loaded.
  void LoadStorages();
  // A usable storage row makes the list the choice (both radios off);
  // anything else makes that the chosen row, and -1 or -2 tick their radio.
  // The path then follows the choice.
  void Choose(int32_t index);
  // Sets Path from the choice and answers its kind.
  TStorageChoiceKind ChoiceKind();
  // Path completed (CompleteChosenStoragePath).
  std::string GetStoragePath() const;
  // No path chooses the last row; a listed path its row; any other path is
  // written into the location (its title when in the storages folder).
  void SetStorage(const std::string& path);
  // The location edit changed: a text other than Path becomes Path, the
  // named radio is chosen and the chooser no longer counts as loaded.
  void LocationChanged(const std::string& text);

  // The row is a listed storage that is open and not locked.
  bool IsUsableRow(int32_t row) const;
  int32_t RowCount() const { return static_cast<int32_t>(names_.size()); }
  const std::string& RowPath(int32_t row) const { return names_[row]; }
  // The open storage of a row; none when it is no longer open.
  TStorage* RowStorage(int32_t row) const;
  // The row's cells: locked image (1 locked, else 0); state image (3 locked,
  // 1 the chosen row, else 0); the escaped display name; the loader's name
  // in italics.
  int32_t RowImage(int32_t row) const;
  int32_t RowState(int32_t row) const;
  std::string RowName(int32_t row) const;
  std::string RowLoader(int32_t row) const;
  // The chosen row's path, or empty.
  std::string ChosenName() const;

  const std::string& Path() const { return path_; }
  const std::string& Location() const { return location_; }
  int32_t Chosen() const { return chosen_; }
  bool NamedTicked() const { return named_ticked_; }
  bool LastTicked() const { return last_ticked_; }
  bool LastEnabled() const { return last_enabled_; }
  bool Loaded() const { return loaded_; }
  // Set by the owner; read by the named radio's caption.
  bool OpenExisting = false;
  // The named radio's caption for the mode.
  std::string NamedCaption() const;
  // Ticks or unticks the named radio alone.
  void SetNamedTicked(bool ticked) { named_ticked_ = ticked; }

 private:
  TStorages* storages_ = nullptr;
  std::string storages_folder_;
  std::string last_storage_;
  std::vector<std::string> names_;
  std::string path_;
  std::string location_;
  int32_t chosen_ = -1;
  bool named_ticked_ = false;
  bool last_ticked_ = false;
  bool last_enabled_ = false;
  bool loaded_ = false;
};
