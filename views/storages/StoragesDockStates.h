#pragma once

// What the storages dock shows, Qt-free: which storage its location names
// and which panel that gives, the drop-down of locations, the task pad's
// actions and captions, the popups' items and the Details text. The dock
// gathers a TStoragesView from its widgets and applies what these answer.

#include <cstdint>
#include <string>
#include <vector>

// --- Locations: "Home", "Storages", one item per open storage, "Guide".

// The index among the open storages' display names of the storage the
// location names (its last part, at least two parts); -1 at the guide, for
// the root, or when that storage is not open.
int32_t CurrentStorageFor(const std::vector<std::string>& location_parts, bool guide,
                          const std::vector<std::string>& open_names);

enum class TStoragesPanel : uint8_t { Guide, Storages, Inputs, Locked };
TStoragesPanel StoragesPanelFor(bool guide, bool has_current, bool current_locked);

// The drop-down's item: the last (the guide) at the guide, the current
// storage's position + 2, else 1 ("Storages").
int32_t StoragesLocationIndex(bool guide, int32_t current, int32_t open_count);
// "Storages | Guide", "Storages | <display name>" or "Storages".
std::string StoragesLocationText(bool guide, const std::string* current_name);

struct TStoragesLocationChoice {
  enum class TKind : uint8_t { Home, Root, Guide, Storage };
  TKind kind = TKind::Root;
  int32_t storage = -1;  // the open storage, for Storage
};
// Item k of a drop-down of `item_count` items: 0 home, the last the guide,
// 1 the root, else open storage k - 2.
TStoragesLocationChoice StoragesLocationChoice(int32_t k, int32_t item_count);

// --- Task pad, popups and details.

struct TStoragesView {
  bool guide = false;
  bool storages_visible = false;  // the storage list
  bool inputs_visible = false;    // the input tree
  // The storage list's focused row is a storage; how many are selected.
  bool focused_storage = false;
  int32_t selected_storages = 0;
  bool focused_locked = false;
  // The storage the location names.
  bool has_current = false;
  bool current_locked = false;
  int32_t current_inputs = 0;
  bool current_issues = false;
  // The input tree's focused input, its kind's name, how many are selected.
  bool focused_input = false;
  int32_t selected_inputs = 0;
  std::string focused_kind;
  bool focused_container_with_entries = false;
  // The storage upgrades and the splitter come with their own windows;
  // their actions show once those are there.
  bool upgrades_available = false;
  bool splitter_available = false;

  // The current storage, else the storage list's focused one.
  bool StorageInView() const { return has_current || (storages_visible && focused_storage); }
  bool StorageInViewLocked() const { return has_current ? current_locked : focused_locked; }
  bool FrameVisible() const { return storages_visible || inputs_visible; }
};

// The task pad's groups and actions in order, each with its visibility.
enum TStoragesGroup : int32_t {
  kStoragesFiles, kStoragesManagement, kStoragesAdvanced, kStoragesUpgrade, kStoragesDetails
};
enum TStoragesFilesAction : int32_t {
  kStoragesImportLogs, kStoragesImportDatabase, kStoragesImportNew, kStoragesReloadAll,
  kStoragesReview, kStoragesEditFile, kStoragesDeleteFile
};
enum TStoragesManagementAction : int32_t {
  kStoragesStartNew, kStoragesOpenExisting, kStoragesEditProperties, kStoragesCloseSelected
};
enum TStoragesAdvancedAction : int32_t {
  kStoragesClearAll, kStoragesSelectDelete, kStoragesSplit
};
enum TStoragesUpgradeAction : int32_t { kStoragesImportData, kStoragesImportOld };

struct TStoragesPadAction {
  std::string caption;
  int32_t image = 0;
  bool visible = false;
};
struct TStoragesPadGroup {
  std::string name;
  bool visible = false;
  std::vector<TStoragesPadAction> actions;
};

struct TStoragesPad {
  bool drill_down = false;  // btnDown and "Drilldown"
  // The main window's "Import" and "Reload" items.
  bool main_import = false;
  std::vector<TStoragesPadGroup> groups;

  bool Shown(int32_t group, int32_t action) const {
    return groups[group].visible && groups[group].actions[action].visible;
  }
};

TStoragesPad StoragesPadFor(const TStoragesView& view);

// The enabled (and, for mnuRemove, shown) items of the two popups.
struct TStoragesPopups {
  bool add = false, check = false, edit = false, remove_input = false;  // pmDocument
  bool expand = false, collapse = false;
  bool down = false, add_storage = false, drop = false, properties = false;  // pmStorages
  bool delete_data = false;
};
TStoragesPopups StoragesPopupsFor(const TStoragesView& view, const TStoragesPad& pad);

// The facts the Details text shows, already formatted (sizes in the unit
// of "Metrics", counts in its count format). Texts are raw: the Details
// text escapes them.
struct TStorageDetails {
  std::string file_name;
  std::string format;
  std::string data_size;
  std::string log_size;
  std::string files;
  std::string folders;
  std::string hits;
};
struct TInputDetails {
  std::string name;
  std::string size;
  std::string hits;
  bool folder = false;
  std::string mask;
};

// The Details group's text; later cases replace earlier ones: a locked
// storage in view; the storage list with drilling down possible (several
// selected, or the one storage); the input tree's focused input (one
// selected, or several). Every name and outside text is escaped.
std::string StoragesDetailsHtml(const TStoragesView& view, const TStoragesPad& pad,
                                const TStorageDetails& storage, const TInputDetails& input);
