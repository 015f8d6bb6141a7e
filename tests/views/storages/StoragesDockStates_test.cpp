/*
 * Checks how the dock's state is turned into what it shows, using plain view structs instead of
 * widgets. A location path is resolved to a current storage, which in turn decides the panel, the
 * drop-down index and the text. For the commands, a TStoragesView goes through StoragesPadFor, and
 * the resulting pad is then passed with the same view to the popups or the details text, so the
 * pad has to be built first.
 */
#include "views/storages/StoragesDockStates.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(StoragesDockStates, TheLocationNamesTheStorageAndPicksThePanel) {
  const std::vector<std::string> open = {"Proxy", "Mail/Exchange", "Web"};
  struct Case {
    std::vector<std::string> parts;
    bool guide;
    bool locked;
    int32_t current;
    TStoragesPanel panel;
    int32_t index;
    const char* text;
  };
  // With three storages open, the list sits at index 1, storage i at 2 + i and the guide after
  // them at 2 + 3 = 5. Web is storage 2 and so lands on 4. Names match by case, which is why
  // "proxy" finds nothing and falls back to the list.
  const Case cases[] = {
      {{"Storages"}, false, false, -1, TStoragesPanel::Storages, 1, "Storages"},
      {{"Storages", "Guide"}, true, false, -1, TStoragesPanel::Guide, 5, "Storages | Guide"},
      {{"Storages", "Mail/Exchange"}, false, false, 1, TStoragesPanel::Inputs, 3,
       "Storages | Mail/Exchange"},
      {{"Storages", "Web"}, false, true, 2, TStoragesPanel::Locked, 4, "Storages | Web"},
      // A storage no longer open shows the list.
      {{"Storages", "Closed"}, false, false, -1, TStoragesPanel::Storages, 1, "Storages"},
      {{"Storages", "proxy"}, false, false, -1, TStoragesPanel::Storages, 1, "Storages"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parts.back());
    // The result is -1 when the guide is shown or the name is not open, and the calls below take
    // that as no current storage.
    const int32_t current = CurrentStorageFor(c.parts, c.guide, open);
    EXPECT_EQ(current, c.current);
    EXPECT_EQ(StoragesPanelFor(c.guide, current >= 0, c.locked), c.panel);
    EXPECT_EQ(StoragesLocationIndex(c.guide, current, 3), c.index);
    // The null pointer stands for no current storage and also keeps open from being indexed with
    // -1.
    EXPECT_EQ(StoragesLocationText(c.guide, current >= 0 ? &open[current] : nullptr), c.text);
  }
  // The drop-down's items: Home, Storages, three storages, Guide.
  using TKind = TStoragesLocationChoice::TKind;
  struct Choice {
    int32_t k;
    TKind kind;
    int32_t storage;
  };
  // This is the way back from index to meaning: the last of the six items, 5, is the guide, and an
  // index between takes off the two leading items, so 4 gives storage 2. Items that are not
  // storages report -1.
  for (const Choice& c : {Choice{0, TKind::Home, -1}, Choice{1, TKind::Root, -1},
                          Choice{2, TKind::Storage, 0}, Choice{4, TKind::Storage, 2},
                          Choice{5, TKind::Guide, -1}}) {
    SCOPED_TRACE(c.k);
    const TStoragesLocationChoice choice = StoragesLocationChoice(c.k, 6);
    EXPECT_EQ(choice.kind, c.kind);
    EXPECT_EQ(choice.storage, c.storage);
  }
}

// The inputs view of a current storage with `inputs` inputs.
TStoragesView StoragesInputsView(int32_t inputs) {
  TStoragesView view;
  view.inputs_visible = true;
  view.has_current = true;
  view.current_inputs = inputs;
  return view;
}

TEST(StoragesDockStates, TheImportCommandsNeedAnUnlockedCurrentStorageWithInputs) {
  struct Case {
    const char* name;
    TStoragesView view;
    bool w;
    bool review;
    const char* edit;    // "" hidden
    const char* remove;  // "" hidden
  };
  // The variants are copies of this view, so each differs from it just in the fields set
  // afterwards. The locked one keeps its focus, selection and issues, which shows that the lock
  // alone hides the commands.
  TStoragesView folder = StoragesInputsView(2);
  folder.focused_input = true;
  folder.selected_inputs = 1;
  folder.focused_kind = "Folder";
  folder.current_issues = true;
  TStoragesView two = folder;
  two.selected_inputs = 2;
  two.focused_kind = "SQL Table";
  TStoragesView locked = folder;
  locked.current_locked = true;
  TStoragesView list;
  list.storages_visible = true;
  list.focused_storage = true;
  list.selected_storages = 1;
  // Editing needs a single selected input, while deleting also works for two. The delete caption
  // carries the focused kind in lower case, so "SQL Table" becomes "sql table". Inputs without a
  // focused one still allow reloading but offer neither edit nor delete.
  const Case cases[] = {
      {"no inputs", StoragesInputsView(0), false, false, "", ""},
      {"inputs", StoragesInputsView(1), true, false, "", ""},
      {"one folder with issues", folder, true, true, "Edit folder properties",
       "Delete selected folder"},
      {"two selected", two, true, true, "", "Delete selected sql table"},
      {"locked", locked, false, false, "", ""},
      {"storage list", list, false, false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TStoragesPad pad = StoragesPadFor(c.view);
    EXPECT_EQ(pad.main_import, c.w);
    // Importing logs or a database is offered in every case here, locked and empty storages
    // included, since it does not depend on the storage in view.
    EXPECT_TRUE(pad.Shown(kStoragesFiles, kStoragesImportLogs));
    EXPECT_TRUE(pad.Shown(kStoragesFiles, kStoragesImportDatabase));
    EXPECT_EQ(pad.Shown(kStoragesFiles, kStoragesImportNew), c.w);
    EXPECT_EQ(pad.Shown(kStoragesFiles, kStoragesReloadAll), c.w);
    EXPECT_EQ(pad.Shown(kStoragesFiles, kStoragesReview), c.review);
    // Reading the first character tells an empty caption, meaning hidden, from a real one. The
    // caption itself is compared further down just for shown actions.
    EXPECT_EQ(pad.Shown(kStoragesFiles, kStoragesEditFile), *c.edit != 0);
    EXPECT_EQ(pad.Shown(kStoragesFiles, kStoragesDeleteFile), *c.remove != 0);
    if (*c.edit) {
      EXPECT_EQ(pad.groups[kStoragesFiles].actions[kStoragesEditFile].caption, c.edit);
    }
    if (*c.remove) {
      EXPECT_EQ(pad.groups[kStoragesFiles].actions[kStoragesDeleteFile].caption, c.remove);
    }
    // The popup menus are derived from the pad as well as the view, so their entries have to agree
    // with the buttons checked above.
    const TStoragesPopups popups = StoragesPopupsFor(c.view, pad);
    EXPECT_TRUE(popups.add);
    EXPECT_EQ(popups.check, c.w);
    EXPECT_EQ(popups.edit, *c.edit != 0);
    EXPECT_EQ(popups.remove_input, *c.remove != 0);
  }
}

TEST(StoragesDockStates, ManagementDrillDownAndAdvancedFollowTheStorageInView) {
  struct Case {
    const char* name;
    bool storages_visible;
    bool focused;
    int32_t selected;
    bool locked;
    bool down;
    bool edit;
    bool close;
    bool details;
  };
  // Closing works for one or more selected storages, but drilling down, editing and details need
  // exactly one. A lock takes away the drill-down alone: the locked storage can still be edited
  // and closed.
  const Case cases[] = {
      {"nothing focused", true, false, 0, false, false, false, false, false},
      {"one storage", true, true, 1, false, true, true, true, true},
      {"two storages", true, true, 2, false, false, false, true, false},
      {"a locked storage", true, true, 1, true, false, true, true, true},
      {"guide", false, false, 0, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TStoragesView view;
    view.storages_visible = c.storages_visible;
    // The guide and the storage list replace each other, so a case that hides the list shows the
    // guide.
    view.guide = !c.storages_visible;
    view.focused_storage = c.focused;
    view.selected_storages = c.selected;
    view.focused_locked = c.locked;
    const TStoragesPad pad = StoragesPadFor(view);
    EXPECT_EQ(pad.drill_down, c.down);
    EXPECT_TRUE(pad.Shown(kStoragesManagement, kStoragesStartNew));
    EXPECT_TRUE(pad.Shown(kStoragesManagement, kStoragesOpenExisting));
    EXPECT_EQ(pad.Shown(kStoragesManagement, kStoragesEditProperties), c.edit);
    EXPECT_EQ(pad.Shown(kStoragesManagement, kStoragesCloseSelected), c.close);
    EXPECT_EQ(pad.groups[kStoragesAdvanced].visible, c.close);
    EXPECT_EQ(pad.Shown(kStoragesAdvanced, kStoragesSelectDelete), c.close);
    EXPECT_FALSE(pad.Shown(kStoragesAdvanced, kStoragesClearAll));
    // Splitting and the upgrade group stay hidden because this view leaves the availability flags
    // unset, even when a storage is selected.
    EXPECT_FALSE(pad.Shown(kStoragesAdvanced, kStoragesSplit));
    EXPECT_FALSE(pad.groups[kStoragesUpgrade].visible);
    EXPECT_EQ(pad.groups[kStoragesDetails].visible, c.details);
    const TStoragesPopups popups = StoragesPopupsFor(view, pad);
    EXPECT_EQ(popups.down, c.down);
    EXPECT_TRUE(popups.add_storage);
    EXPECT_EQ(popups.drop, c.close);
    EXPECT_EQ(popups.properties, c.edit);
    EXPECT_EQ(popups.delete_data, c.close);
  }
  // The same single selection as in "one storage", now with both availability flags set, which is
  // what brings up the upgrade commands and the split.
  TStoragesView later;
  later.storages_visible = true;
  later.focused_storage = true;
  later.selected_storages = 1;
  later.upgrades_available = true;
  later.splitter_available = true;
  const TStoragesPad pad = StoragesPadFor(later);
  EXPECT_TRUE(pad.Shown(kStoragesUpgrade, kStoragesImportData));
  EXPECT_TRUE(pad.Shown(kStoragesUpgrade, kStoragesImportOld));
  EXPECT_TRUE(pad.Shown(kStoragesAdvanced, kStoragesSplit));
}

TEST(StoragesDockStates, DetailsTellTheStorageOrInputInViewWithNamesEscaped) {
  // The fields are positional: name, format, data size, log size, files, folders and hits. The
  // markup characters in the name and the format are there to prove the escaping.
  const TStorageDetails storage{"<Proxy>.Storage", "W3C & co", "1.2 MB", "10 MB", "3", "1",
                                "1,234"};
  // Here the order is name, size, hits, the folder flag and the file mask.
  const TInputDetails input{"/logs/a&b/", "4 KB", "12", true, "*.log<"};
  TStoragesView list;
  list.storages_visible = true;
  list.focused_storage = true;
  list.selected_storages = 1;
  TStoragesView locked = list;
  locked.focused_locked = true;
  TStoragesView folder = StoragesInputsView(1);
  folder.focused_input = true;
  folder.selected_inputs = 1;
  // The view is the same for a file and a folder. What tells them apart is the folder flag in the
  // input details, cleared further down.
  TStoragesView file = folder;
  TStoragesView several = folder;
  several.selected_inputs = 3;
  // A locked current storage has its inputs hidden, so the details must fall back to the storage
  // itself although nothing on the list is focused.
  TStoragesView current_locked = StoragesInputsView(1);
  current_locked.inputs_visible = false;
  current_locked.current_locked = true;
  struct Case {
    const char* name;
    TStoragesView view;
    std::string html;
  };
  // The values are escaped but the format link is real markup. A lock replaces that link with
  // fixed text and drops the file and folder totals, whether the storage is focused on the list or
  // current. For several inputs the count comes from the view's selection, 3, and the single
  // input's details are ignored.
  const Case cases[] = {
      {"one storage", list,
       "<b>&lt;Proxy&gt;.Storage</b><br/><b>Format type: </b><b><a format>W3C &amp; co</a></b>"
       "<br/><b>Data Size: </b>1.2 MB<br/><b>Log Size: </b>10 MB<br/><b>Total Files: </b>3<br/>"
       "<b>Total Folders: </b>1<br/><b>Total Hits: </b>1,234<br/>"},
      {"a locked storage on the list", locked,
       "<b>&lt;Proxy&gt;.Storage</b><br/><b>Format type: </b>Locked - Read Only<br/>"
       "<b>Data Size: </b>1.2 MB<br/><b>Log Size: </b>10 MB<br/><b>Total Hits: </b>1,234<br/>"},
      {"the current storage locked", current_locked,
       "<b>&lt;Proxy&gt;.Storage</b><br/><b>Format type: </b>Locked - Read Only<br/>"
       "<b>Data Size: </b>1.2 MB<br/><b>Log Size: </b>10 MB<br/><b>Total Hits: </b>1,234<br/>"},
      {"a folder", folder,
       "<b>Name: </b>/logs/a&amp;b/<br/><b>Size: </b>4 KB<br/><b>Hits: </b>12<br/>"
       "<b>File Mask: </b>*.log&lt;<br/>"},
      {"several inputs", several,
       "<b>Multiple Files/Folders</b><br/><b>Selected Files/Folders: </b>3<br/>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TStoragesPad pad = StoragesPadFor(c.view);
    EXPECT_TRUE(pad.groups[kStoragesDetails].visible);
    EXPECT_EQ(StoragesDetailsHtml(c.view, pad, storage, input), c.html);
  }
  // The mask is still filled in, so its absence from the text below shows that the flag decides,
  // not an empty mask.
  TInputDetails plain = input;
  plain.folder = false;
  EXPECT_EQ(StoragesDetailsHtml(file, StoragesPadFor(file), storage, plain),
            "<b>Name: </b>/logs/a&amp;b/<br/><b>Size: </b>4 KB<br/><b>Hits: </b>12<br/>");
}

}  // namespace
