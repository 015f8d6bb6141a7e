/*
 * Turns a snapshot of the dock's state into what it should display, keeping no state of its own.
 * The location functions share one numbering of the drop-down, so a change to its layout has to be
 * made in both directions. For the task pad, StoragesPadFor decides visibility first, and
 * StoragesPopupsFor and StoragesDetailsHtml then read that pad, which keeps menus and text in step
 * with it. The pad's groups and actions are found by position through the header's enums.
 */
#include "views/storages/StoragesDockStates.h"

#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvStrings.h"

int32_t CurrentStorageFor(const std::vector<std::string>& location_parts, bool guide,
                          const std::vector<std::string>& open_names) {
  // Fewer than two parts is the root, and the test also keeps back() off an empty list.
  if (guide || location_parts.size() < 2) return -1;
  const std::string& name = location_parts.back();
  for (std::size_t i = 0; i < open_names.size(); ++i) {
    // If two open storages share a display name, the first one wins.
    if (open_names[i] == name) return static_cast<int32_t>(i);
  }
  return -1;
}

// The order of the tests sets the priority: the guide hides any storage, and the lock flag counts
// only when there is a current storage.
TStoragesPanel StoragesPanelFor(bool guide, bool has_current, bool current_locked) {
  if (guide) return TStoragesPanel::Guide;
  if (!has_current) return TStoragesPanel::Storages;
  return current_locked ? TStoragesPanel::Locked : TStoragesPanel::Inputs;
}

int32_t StoragesLocationIndex(bool guide, int32_t current, int32_t open_count) {
  // Items 0 and 1 are "Home" and "Storages". With 3 storages open they take items 2 to 4 and the
  // guide is item 5.
  if (guide) return open_count + 2;
  return current >= 0 ? current + 2 : 1;
}

std::string StoragesLocationText(bool guide, const std::string* current_name) {
  if (guide) return "Storages | Guide";
  if (current_name) return "Storages | " + *current_name;
  return "Storages";
}

// The reverse of StoragesLocationIndex. With 5 items, item 3 is open storage 1 and item 4 is the
// guide.
TStoragesLocationChoice StoragesLocationChoice(int32_t k, int32_t item_count) {
  using TKind = TStoragesLocationChoice::TKind;
  if (k == 0) return {TKind::Home, -1};
  // Has to be caught before the storage case, or the guide would come out as a storage index one
  // past the last open storage.
  if (k == item_count - 1) return {TKind::Guide, -1};
  if (k == 1) return {TKind::Root, -1};
  return {TKind::Storage, k - 2};
}

TStoragesPad StoragesPadFor(const TStoragesView& view) {
  TStoragesPad pad;
  const bool in_view = view.FrameVisible() && view.StorageInView();
  // Drilling down needs exactly one selected storage, and it must be the unlocked, focused one in
  // a visible list.
  pad.drill_down = view.storages_visible && view.focused_storage && view.selected_storages == 1 &&
                   !view.focused_locked;

  // A current storage with inputs that is not locked: the import commands.
  const bool w = view.has_current && view.current_inputs > 0 && !view.current_locked;
  pad.main_import = w;
  const std::string kind = StringLower(view.focused_kind);
  TStoragesPadGroup files{"Files", true, {}};
  // The entries have to keep the order of TStoragesFilesAction, because captions and popups look
  // them up by that index.
  files.actions = {
      {"Import log files", 3, true},
      {"Import from database", 3, true},
      {"Import new hits", 9, w},
      {"Reload all hits", 11, w},
      {"Review log file issues", 16, w && view.current_issues},
      {"Edit file properties", 4, w && view.focused_input && view.selected_inputs == 1},
      {"Delete selected file", 5, w && view.focused_input},
  };
  // Captions are rewritten only for visible actions, when an input is focused and its kind
  // applies; a kind "Folder" gives "Edit folder properties".
  if (files.actions[kStoragesEditFile].visible) {
    files.actions[kStoragesEditFile].caption = "Edit " + kind + " properties";
  }
  if (files.actions[kStoragesDeleteFile].visible) {
    files.actions[kStoragesDeleteFile].caption = "Delete selected " + kind;
  }

  TStoragesPadGroup management{"Management", false, {}};
  const bool close = in_view;
  management.actions = {
      {"Start a new storage", 0, true},
      {"Open existing storage", 17, true},
      {"Edit storage properties", 4, close && view.selected_storages < 2},
      {"Close selected storage", 5, close},
  };
  // The first two actions are always visible, so the group is too.
  for (const TStoragesPadAction& action : management.actions) {
    management.visible = management.visible || action.visible;
  }

  // "Clear all imported data" stays hidden: its command is kept for the
  // storages module's own use.
  TStoragesPadGroup advanced{"Advanced", in_view, {}};
  // These flags do not test for a storage in view; the group's own visibility does, and Shown
  // requires both.
  advanced.actions = {
      {"Clear all imported data", 22, false},
      {"Select data to delete", 21, true},
      {"Split storage", 23, view.splitter_available},
  };

  TStoragesPadGroup upgrade{"Upgrade", view.upgrades_available, {}};
  upgrade.actions = {
      {"Import Tallador .Data file", 7, true},
      {"Import Tuvo 1 Storage", 17, true},
  };

  TStoragesPadGroup details{"Details", false, {}};
  const bool selection = view.selected_storages > 0 || view.selected_inputs > 0;
  // Two separate ways in: a focused item with a selection in a visible frame, or a locked storage
  // in view, which needs neither selection nor frame.
  details.visible =
      ((view.focused_input || (view.focused_storage && view.selected_storages == 1)) && in_view &&
       selection) ||
      (view.StorageInView() && view.StorageInViewLocked());

  // The order has to match TStoragesGroup, since Shown indexes this list without a range check.
  pad.groups = {files, management, advanced, upgrade, details};
  return pad;
}

// Expects a pad from StoragesPadFor: a default one has no groups for Shown to index. Most items
// copy the pad's visibility, so an action hidden there is disabled here as well.
TStoragesPopups StoragesPopupsFor(const TStoragesView& view, const TStoragesPad& pad) {
  TStoragesPopups popups;
  popups.add = pad.Shown(kStoragesFiles, kStoragesImportLogs);
  popups.check = pad.Shown(kStoragesFiles, kStoragesImportNew);
  popups.edit = pad.Shown(kStoragesFiles, kStoragesEditFile);
  popups.remove_input = pad.Shown(kStoragesFiles, kStoragesDeleteFile);
  popups.expand = view.focused_container_with_entries;
  popups.collapse = view.focused_container_with_entries;
  popups.down = pad.drill_down;
  popups.add_storage = pad.Shown(kStoragesManagement, kStoragesStartNew);
  popups.drop = pad.Shown(kStoragesManagement, kStoragesCloseSelected);
  popups.properties = pad.Shown(kStoragesManagement, kStoragesEditProperties);
  popups.delete_data = pad.Shown(kStoragesAdvanced, kStoragesSelectDelete);
  return popups;
}

std::string StoragesDetailsHtml(const TStoragesView& view, const TStoragesPad& pad,
                                const TStorageDetails& storage, const TInputDetails& input) {
  std::string text;
  // This text remains when neither later block applies.
  if (view.StorageInView() && view.StorageInViewLocked()) {
    text = "<b>" + EncodeHTML(storage.file_name) + "</b><br/>" + "<b>Format type: </b>" +
           "Locked - Read Only" + "<br/>" + "<b>Data Size: </b>" + storage.data_size + "<br/>" +
           "<b>Log Size: </b>" + storage.log_size + "<br/>" + "<b>Total Hits: </b>" +
           storage.hits + "<br/>";
  }
  if (view.storages_visible && pad.drill_down) {
    if (view.selected_storages > 1) {
      text = "<b>Multiple Storages</b><br/><b>Selected Storages: </b>" +
             std::to_string(view.selected_storages) + "<br/>";
    } else if (!view.focused_locked) {
      // The file name and format are escaped, while sizes and counts arrive formatted and go in as
      // they are.
      text = "<b>" + EncodeHTML(storage.file_name) + "</b><br/>" + "<b>Format type: </b>" +
             "<b><a format>" + EncodeHTML(storage.format) + "</a></b>" + "<br/>" +
             "<b>Data Size: </b>" + storage.data_size + "<br/>" + "<b>Log Size: </b>" +
             storage.log_size + "<br/>" + "<b>Total Files: </b>" + storage.files + "<br/>" +
             "<b>Total Folders: </b>" + storage.folders + "<br/>" + "<b>Total Hits: </b>" +
             storage.hits + "<br/>";
    }
  }
  if (view.inputs_visible && view.focused_input) {
    // Zero selected is handled like one, so a focused input that is not selected still gets its
    // own description.
    if (view.selected_inputs <= 1) {
      text = "<b>Name: </b>" + EncodeHTML(input.name) + "<br/>" + "<b>Size: </b>" + input.size +
             "<br/>" + "<b>Hits: </b>" + input.hits + "<br/>";
      if (input.folder) text += "<b>File Mask: </b>" + EncodeHTML(input.mask) + "<br/>";
    } else {
      text = "<b>Multiple Files/Folders</b><br/><b>Selected Files/Folders: </b>" +
             std::to_string(view.selected_inputs) + "<br/>";
    }
  }
  return text;
}
