/*
 * Drives a live TdckAliases widget through its click handlers and checks the resulting catalogue
 * text, panes and message boxes. The fixture fills a catalogue with the aliases Usernames and
 * Files and a storage with four user names, then hands both to the dock through their modules.
 * Message boxes are answered with ui_.answer and recorded in ui_.boxes, while dialogs run scripts
 * that must be queued with PushModalScript before the action that opens them. Changes to the
 * catalogue are followed through the updating callback, which fills guard_. Navigation takes
 * effect on the panes through UpdateControls, so GoTo calls it at once.
 */
#include "views/aliases/AliasesDocks.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <gtest/gtest.h>

#include "app/Guides.h"
#include "app/Settings.h"
#include "app/modules/AliasesModules.h"
#include "app/modules/ResolveModules.h"
#include "app/modules/StoragesModules.h"
#include "controls/ComboBoxes.h"
#include "controls/LifeCycles.h"
#include "controls/QelColumns.h"
#include "controls/QelView.h"
#include "controls/TaskPads.h"
#include "foundation/widgets/ModalRunners.h"
#include "foundation/widgets/QtStrings.h"
#include "model/selection/Catalogues.h"
#include "model/selection/GroupAliases.h"
#include "model/selection/StringSets.h"
#include "model/selection/Synopses.h"
#include "model/storage/References.h"
#include "model/storage/StorageLists.h"
#include "model/storage/Storages.h"
#include "model/summaries/DrilldownCatalogue.h"
#include "model/summaries/Drilldowns.h"
#include "model/summaries/Levels.h"
#include "model/summaries/Locations.h"
#include "model/summaries/Summaries.h"
#include "reports/tasks/ReportModules.h"
#include "tests/foundation/support/UiTesting.h"
#include "tests/views/ViewTesting.h"
#include "tests/views/aliases/AliasTesting.h"
#include "views/aliases/AliasDialogs.h"
#include "views/aliases/AliasesDockRules.h"
#include "views/aliases/EditAliasFrames.h"
#include "views/aliases/ValidateAliasesDialogs.h"
#include "views/docks/DockNavigators.h"
#include "views/docks/ProblemDialogs.h"
#include "views/filters/NameDialogs.h"

namespace {

namespace fs = std::filesystem;
using alias_testing::AddPlannedAlias;

// Plays the window that hosts the dock. It answers a switch to whatever dock name with the same
// navigator, so navigation stays inside the dock under test, and the notifications it has no use
// for are empty.
class TAliasesDockOwner final : public TDockOwner {
 public:
  TDockNavigator* ActiveNavigator() override { return active; }
  TDockNavigator* SwitchToDockName(std::string_view name) override {
    switched.emplace_back(name);
    return active;
  }
  void SelectDockInHome(std::string_view) override {}
  void SetChromeEnabled(bool) override {}
  void RefreshDockNamed(std::string_view) override {}

  // Not owned: it points into dock_ and stays null until the fixture's constructor sets it, after
  // the dock has received its context.
  TDockNavigator* active = nullptr;
  std::vector<std::string> switched;
};

class AliasesDockTest : public ::testing::Test {
 protected:
  // The order matters: classes are registered and the modules and context are set before
  // LoadControls and Activate, which work with them. Each test then starts at the root with the
  // alias list showing.
  AliasesDockTest() {
    RegisterAllClasses();
    view_testing::UseScreenshotFont();
    TCatalogue& catalogue = module_->Catalogue();
    // Admins holds both the plain item bob and the mask b* that also covers it. The troubleshooter
    // test depends on this overlap, and the unassigned tests on bob being taken.
    AddPlannedAlias(
        catalogue, {"Usernames", {{"Admins", {"bob", "b*"}}, {"Staff", {"ann"}}}, true, {"Users"}});
    AddPlannedAlias(
        catalogue,
        {"Files", {{"a", {}}, {"b", {}}, {"c", {}}, {"d", {}}, {"e", {}}}, true, {"Extensions"}});
    // Connected after the two aliases are added, so that building them leaves no entries in
    // guard_.
    module_->SetOnUpdating([this](bool updating) { guard_.push_back(updating); });
    // Of these four names only bob belongs to a group, which leaves carol, dave and DOMAIN\eve as
    // the unassigned list most tests below start from.
    TRef<TStorage> storage = MakeRef<TStorage>();
    for (const char* user : {"carol", "bob", "dave", "DOMAIN\\eve"})
      storage->Sources()->Intern(user);
    storages_->Storages().Add(storage.release());
    dock_->SetAliasesModule(module_.get());
    dock_->SetResolveModule(resolve_.get());
    dock_->SetStoragesModule(storages_.get());
    TDockContext context;
    context.settings = settings_.get();
    context.history = history_.get();
    context.guides = guides_.get();
    context.owner = &owner_;
    context.colour_pale = 0xF5F3F3;
    context.colour_taskpad_back = 0xC56A31;
    context.colour_taskpad_header = 0x7F3F00;
    dock_->SetContext(context);
    owner_.active = &dock_->Navigator();
    dock_->LoadControls();
    dock_->resize(1024, 700);
    dock_->show();
    dock_->Activate();
    // If the dock opens on its guide page, the information button is used to leave it before going
    // to the root.
    if (dock_->Navigator().IsGuideLocation()) dock_->btnInformationClick();
    dock_->Navigator().GoToRoot();
    dock_->UpdateControls();
  }
  // The modal scripts and the Windows users hook live outside the fixture, so leftovers would
  // reach the next test. The first test, for example, expects the wizard's command to be hidden
  // until it sets the hook itself.
  ~AliasesDockTest() override {
    ClearModalScripts();
    TdckAliases::ImportWindowsUsers() = nullptr;
    if (!folder_.empty()) fs::remove_all(folder_);
  }

  // The name must exist in the catalogue, since the result of FindGroup is dereferenced without a
  // check.
  TGroupAliases& Alias(const char* name) {
    return *static_cast<TGroupAliases*>(module_->Catalogue().FindGroup(name));
  }
  void GoTo(const char* name) {
    dock_->SelectAlias(&Alias(name));
    dock_->UpdateControls();
  }
  // Both arguments are positions: the group comes from the kPad constants below, the action counts
  // within that group. After changing a setting or the import hook, call RefreshTaskpad first, or
  // the old state is read.
  const TQelAction& Task(int32_t group, int32_t action) {
    return *dock_->padTasks->Groups().GetItem(group)->Actions.GetItem(action);
  }
  // Writes an alias as one line to compare, such as "Admins(bob, b*) Staff(ann) ". Each group ends
  // with a space, so the expected strings must end with one too.
  std::string Groups(const char* name) {
    std::string text;
    const TGroupAliases& alias = Alias(name);
    for (int32_t i = 0; i < alias.GetCount(); ++i) {
      const TStringAlias* group = alias.GetStringAlias(i);
      text += group->Name() + "(" + group->Patterns().GetAsText() + ") ";
    }
    return text;
  }
  // Every raise of the guard was lowered, and there was at least one.
  void ExpectGuardBalanced() {
    // A fatal assertion leaves only this helper, not the test that called it.
    ASSERT_FALSE(guard_.empty());
    // The values must alternate, starting with true, so nested raises fail as well: true, true,
    // false, false breaks at indexes 1 and 2.
    for (std::size_t i = 0; i < guard_.size(); ++i) EXPECT_EQ(guard_[i], i % 2 == 0) << i;
  }
  // Creates the folder on first use and leaves it to the destructor to remove. The process id in
  // its name keeps test processes that run at the same time apart.
  std::string File(const char* name, const std::string& text) {
    if (folder_.empty()) {
      folder_ = fs::temp_directory_path() / ("aliases-dock-" + std::to_string(::getpid()));
      fs::create_directories(folder_);
    }
    const std::string path = (folder_ / name).string();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the dock opens it.
    std::ofstream(path) << text;
    return path;
  }

  // Declared first, so it is constructed before the dock and outlives it.
  support_testing::TRecordingUiServices ui_;
  TRef<TAliasesModule> module_ = MakeRef<TAliasesModule>();
  TRef<TResolveModule> resolve_ = MakeRef<TResolveModule>();
  TRef<TStoragesModule> storages_ = MakeRef<TStoragesModule>();
  TRef<TSettings> settings_{new TSettings()};
  TRef<THistory> history_{new THistory()};
  TRef<TGuides> guides_{new TGuides()};
  TAliasesDockOwner owner_;
  // One entry for each call of the updating callback, in order: true when the guard goes up, false
  // when it comes down.
  std::vector<bool> guard_;
  fs::path folder_;
  // Must stay the last member. Members are destroyed in reverse order, so the dock goes first,
  // while the modules, settings and owner it was given as plain pointers still exist.
  TLifePtr<TdckAliases> dock_ = CreateInitialised<TdckAliases>();
};

// Positions of the groups in the task pad, used as indexes by GetItem, so the order here has to
// follow the order in which the pad holds them.
enum : int32_t { kPadManagement, kPadAliases, kPadGroups, kPadAdvanced, kPadUnassigned };

TEST_F(AliasesDockTest, AliasListDrillsDownToTheGroups) {
  EXPECT_TRUE(dock_->vewAliases->isVisible());
  EXPECT_EQ(dock_->vewAliases->ItemCount(), 2);
  EXPECT_EQ(dock_->vewAliases->Columns()->GetColumn(0)->Footer, "Total: 2");
  EXPECT_TRUE(dock_->padTasks->Groups().GetItem(kPadAliases)->Visible);
  EXPECT_FALSE(dock_->padTasks->Groups().GetItem(kPadGroups)->Visible);
  EXPECT_EQ(view_testing::UnnamedControls(*dock_), std::vector<std::string>{});
  const std::vector<std::string> order = view_testing::TabOrder(*dock_->vewAliases);
  EXPECT_NE(std::find(order.begin(), order.end(), "vewAliases"), order.end());
  view_testing::SaveScreenshot(*dock_, "aliases", "alias-list");

  dock_->vewAliases->SetItemIndex(0);  // in catalogue order until a header is clicked
  dock_->GoDown();
  dock_->UpdateControls();
  ASSERT_EQ(dock_->LocationAlias(), &Alias("Usernames"));
  EXPECT_EQ(dock_->GetLocationText(), "Aliases | Usernames");
  EXPECT_TRUE(dock_->vewGroups->isVisible());
  EXPECT_EQ(dock_->vewGroups->Columns()->GetColumn(0)->Header, "Usernames");
  EXPECT_EQ(Task(kPadGroups, 0).Name, "Add new username");
  EXPECT_FALSE(Task(kPadAdvanced, 2).Visible) << "no Windows users wizard set";
  // The hook is static and affects the pad only once it is rebuilt. The destructor sets it back to
  // null.
  TdckAliases::ImportWindowsUsers() = [](TdckAliases&, TCatalogue&, TGroupAliases&) {
    return true;
  };
  dock_->RefreshTaskpad();
  EXPECT_TRUE(Task(kPadAdvanced, 2).Visible);
  EXPECT_TRUE(dock_->padTasks->Groups().GetItem(kPadUnassigned)->Visible) << "a storage is open";
  // No analysis is set here, so turning the storages off leaves the unassigned list without a
  // source and its pad group disappears.
  settings_->UnassignedRunOnStorages = false;
  dock_->RefreshTaskpad();
  EXPECT_FALSE(dock_->padTasks->Groups().GetItem(kPadUnassigned)->Visible);
}

// Follows one list through each way of assigning: double click, one group per item, and drag onto
// a row. The list shrinks at each step, so the row numbers used later depend on the earlier steps.
TEST_F(AliasesDockTest, UnassignedListIsBuiltFilteredAndAssigned) {
  GoTo("Usernames");
  dock_->ShowUnassigned();
  EXPECT_TRUE(dock_->pnlUnassigned->isVisible());
  EXPECT_EQ(dock_->Unassigned(), (std::vector<std::string>{"carol", "dave", "DOMAIN\\eve"}));
  EXPECT_EQ(dock_->vewUnassigned->Columns()->GetColumn(0)->Footer, "Total: 3");
  dock_->RefreshTaskpad();
  EXPECT_EQ(Task(kPadUnassigned, 0).Name, kHideUnassignedCaption);
  EXPECT_EQ(view_testing::UnnamedControls(*dock_), std::vector<std::string>{});
  const std::vector<std::string> order = view_testing::TabOrder(*dock_->edtUnassignFilter);
  for (const char* name : {"btnFind", "btnFindClear", "vewUnassigned"}) {
    EXPECT_NE(std::find(order.begin(), order.end(), name), order.end()) << name;
  }
  view_testing::SaveScreenshot(*dock_, "aliases", "groups-unassigned");

  // Without one group selected the items have nowhere to go.
  dock_->vewUnassigned->SetItemIndex(0);
  dock_->vewGroups->ClearSelection(true);
  dock_->vewUnassignedDblClick();
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].message, kSelectGroupForUnassigned);
  // Now there is one target, and carol is still the focused unassigned item, so the same double
  // click moves her into Staff.
  dock_->vewGroups->SetItemIndex(1);  // Staff
  dock_->vewUnassignedDblClick();
  EXPECT_EQ(Groups("Usernames"), "Admins(bob, b*) Staff(ann, carol) ");
  EXPECT_EQ(dock_->Unassigned(), (std::vector<std::string>{"dave", "DOMAIN\\eve"}));

  dock_->vewUnassigned->ClearSelection(true);
  // Two items are left, and row 1 is DOMAIN\eve. The new group is named Eve: the domain is dropped
  // and the first letter raised, while the item keeps its full text.
  dock_->vewUnassigned->SetItemIndex(1);
  dock_->mnuUnassignedMultiClick();
  EXPECT_EQ(Groups("Usernames"), "Admins(bob, b*) Staff(ann, carol) Eve(DOMAIN\\eve) ");
  ExpectGuardBalanced();

  // The comma separates alternatives, and case is ignored: DA is found in dave, while nobody
  // matches nothing and does no harm.
  dock_->edtUnassignFilter->setText(QStringLiteral("DA, nobody"));
  dock_->btnFind->click();
  EXPECT_EQ(dock_->Unassigned(), (std::vector<std::string>{"dave"}));
  dock_->btnFindClear->click();
  EXPECT_EQ(dock_->Unassigned(), (std::vector<std::string>{"dave"})) << "the rest is assigned";

  // Dragged onto a group row: added to that group.
  dock_->vewUnassigned->SetItemIndex(0);  // dave
  // The drop is accepted or refused by its source: items from the unassigned list may land here,
  // rows of the alias list may not.
  ASSERT_TRUE(dock_->vewGroups->OnDragOver(dock_->vewGroups, dock_->vewUnassigned, QPoint()));
  EXPECT_FALSE(dock_->vewGroups->OnDragOver(dock_->vewGroups, dock_->vewAliases, QPoint()));
  // Two pixels below the top of row 0 is inside the Admins row, so dave goes there.
  dock_->vewGroups->OnDragDrop(dock_->vewGroups, dock_->vewUnassigned,
                               QPoint(4, dock_->vewGroups->GetItemTop(0) + 2));
  EXPECT_EQ(Groups("Usernames"), "Admins(bob, b*, dave) Staff(ann, carol) Eve(DOMAIN\\eve) ");
  EXPECT_TRUE(dock_->Unassigned().empty());

  dock_->Deactivate();
  EXPECT_FALSE(dock_->pnlUnassigned->isVisible());
}

TEST_F(AliasesDockTest, FocusLeavingTheMiddlePanelRereadsTheShownFlag) {
  // Kept shown from the last session, but at the alias list no pane shows.
  settings_->ShowUnassignedList = true;
  // Loads the setting into the dock again, because the constructor already ran LoadControls before
  // the test changed it.
  dock_->LoadControls();
  dock_->activateWindow();
  // Focus changes reach the widgets only in an active window, and processEvents delivers them
  // before the assertions look.
  QApplication::setActiveWindow(dock_.get());
  dock_->vewAliases->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(dock_->vewAliases));
  // SaveControls writes back the flag the dock holds. As the focus has not left the middle panel,
  // that is still the loaded true.
  dock_->SaveControls();
  EXPECT_TRUE(settings_->ShowUnassignedList) << "nothing re-read while the focus stays";
  dock_->cboLocations->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(dock_->cboLocations));
  dock_->SaveControls();
  EXPECT_FALSE(settings_->ShowUnassignedList) << "the pane's command reads Show";

  // With the pane shown, leaving it keeps the flag.
  GoTo("Usernames");
  dock_->ShowUnassigned();
  dock_->edtUnassignFilter->setFocus();
  QApplication::processEvents();
  dock_->cboLocations->setFocus();
  QApplication::processEvents();
  dock_->SaveControls();
  EXPECT_TRUE(settings_->ShowUnassignedList);
}

// A drop that hits no group row opens the group dialog with the dropped items already filled in.
TEST_F(AliasesDockTest, DroppedElsewhereTheItemsMakeANewGroup) {
  GoTo("Usernames");
  dock_->ShowUnassigned();
  dock_->vewUnassigned->SetItemIndex(2);  // DOMAIN\eve
  // Adds row 1 to the selection while row 2 keeps the focus. The name therefore comes from
  // DOMAIN\eve, yet the items go in by list order, dave first.
  dock_->vewUnassigned->Select(1);        // dave
  PushModalScript([](QDialog& shown) {
    auto& group = static_cast<TdlgAlias&>(shown);
    EXPECT_EQ(ToStdString(shown.windowTitle()), "Add Unassigned");
    EXPECT_EQ(ToStdString(group.edtName->text()), "Eve") << "named after the focused item";
    EXPECT_EQ(group.fmeItems->Values().Count(), 2);
    group.btnOk->click();
  });
  // At a height of 600 the point lies far below the two group rows, so there is no row to add to.
  dock_->vewGroups->OnDragDrop(dock_->vewGroups, dock_->vewUnassigned, QPoint(4, 600));
  EXPECT_EQ(Groups("Usernames"), "Admins(bob, b*) Staff(ann) Eve(dave, DOMAIN\\eve) ");
  EXPECT_EQ(dock_->Unassigned(), (std::vector<std::string>{"carol"}));
  ExpectGuardBalanced();
}

TEST_F(AliasesDockTest, AnOpenAnalysisFeedsTheUnassignedListFromItsFirstLevel) {
  TRef<TDrilldowns> drilldowns = MakeRef<TDrilldowns>();
  FillDrilldowns(*drilldowns);
  TRef<TSummaries> users = drilldowns->CreateByName("Users");
  ASSERT_TRUE(users);
  // bob is covered by Admins and ann by Staff, so frank is the only name of the analysis left
  // over.
  for (const char* name : {"frank", "bob", "ann"}) users->Force(name);
  TRef<TLevel> level = MakeRef<TLevel>();
  level->AddSummaries(*users);
  TRef<TReportModule> report = MakeRef<TReportModule>();
  report->Levels().AddLevel(*level);
  dock_->SetReportModule(report.get());
  // With the storages off, only the report can keep the pad group visible.
  settings_->UnassignedRunOnStorages = false;
  GoTo("Usernames");
  EXPECT_TRUE(dock_->padTasks->Groups().GetItem(kPadUnassigned)->Visible);
  dock_->ShowUnassigned();
  EXPECT_EQ(dock_->Unassigned(), (std::vector<std::string>{"frank"})) << "not the storages' names";
  // The report is a local that dies at the end of this body, before the fixture's dock, so the
  // dock has to let go of its pointer here.
  dock_->SetReportModule(nullptr);
}

TEST_F(AliasesDockTest, ManyMasksAskFirstUnlessSilenced) {
  TGroupAliases& users = Alias("Usernames");
  TStringAlias* admins = users.GetStringAlias(0);
  // Together with the b* already in Admins this makes 25 masks; the plain bob is not counted. None
  // of the new ones match carol, dave or DOMAIN\eve, so all three stay in the list.
  for (int i = 0; i < 24; ++i) admins->AddPattern("m" + std::to_string(i) + "*");
  GoTo("Usernames");
  dock_->ShowUnassigned();  // 25 masks: no question
  EXPECT_EQ(dock_->Unassigned().size(), 3u);
  admins->AddPattern("z*");
  // Hidden first so that the next call has to build the list again and count the masks anew.
  dock_->HideUnassigned();
  dock_->ShowUnassigned();  // 26: asked; nobody answers offscreen, which is No
  EXPECT_FALSE(dock_->pnlUnassigned->isVisible());
  // Listing the question's name here skips it, and the build goes ahead as if it had been
  // confirmed.
  settings_->DontShow().Include("dlgUnassignedWarning");
  dock_->ShowUnassigned();
  EXPECT_TRUE(dock_->pnlUnassigned->isVisible());
}

TEST_F(AliasesDockTest, DeletesSelectedGroupsFromTheHighestDown) {
  GoTo("Files");
  // Rows 1, 2 and 4 are b, c and e. Deleted upwards, removing b would move d to row 2, and d would
  // be lost instead of c; from row 4 down, the rows still to be deleted keep their numbers.
  for (int32_t row : {1, 2, 4}) dock_->vewGroups->Select(row);
  ui_.answer = TModalResult::Yes;
  EXPECT_TRUE(dock_->DoDelete());
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].message, kDeleteSelectedGroups);
  EXPECT_EQ(Groups("Files"), "a() d() ");
  ExpectGuardBalanced();
}

// Another instance publishes while the question is open: its reload is
// read only with the guard down, and it renumbers the rows. The answer
// deletes the group the user chose, never another one.
TEST_F(AliasesDockTest, AReloadWhileTheDeleteQuestionIsOpenCannotShiftTheRows) {
  const struct {
    const char* name;
    std::vector<int32_t> rows;
    const char* left;
  } cases[] = {{"the focused group", {1}, "a() c() d() e() "},
               {"the selected groups", {1, 3}, "a() c() e() "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case deleted groups, so the five are built again to give the row numbers the
    // same meaning in both cases.
    Alias("Files").Clear();
    for (const char* name : {"a", "b", "c", "d", "e"}) {
      TRef<TAlias> group = Alias("Files").NewAlias();
      group->SetName(name);
      Alias("Files").Add(group.release());
    }
    GoTo("Files");
    dock_->vewGroups->ClearSelection(true);
    dock_->vewGroups->SetItemIndex(c.rows.front());
    for (int32_t row : c.rows) dock_->vewGroups->Select(row);
    // Drops what rebuilding the groups may have recorded, so that only the deletion is judged.
    guard_.clear();
    ui_.answer = TModalResult::Yes;
    // Runs while the message box is open, in the place of another instance's reload.
    ui_.while_open = [this] {
      // The guard is up when there are more raises than lowers: with the single entry true it is 1
      // against 0, and the reload is held back. With no entry it is 0 against 0, the reload runs,
      // and row 1 would then be c instead of b.
      const auto raised = std::count(guard_.begin(), guard_.end(), true);
      if (raised > static_cast<std::ptrdiff_t>(guard_.size()) - raised) return;
      // Unguarded, the other instance's list is read: "a" went there.
      Alias("Files").Delete(0);
      dock_->UpdateControls();
    };
    EXPECT_TRUE(dock_->DoDelete());
    // Cleared so that later boxes do not trigger the reload again.
    ui_.while_open = nullptr;
    EXPECT_EQ(Groups("Files"), c.left);
    ExpectGuardBalanced();
  }
}

// Rows selected one after another are one range of the selection: the
// task pad counts the rows, not the ranges.
TEST_F(AliasesDockTest, ThePadCountsSelectedRowsNotRanges) {
  GoTo("Usernames");
  dock_->ShowUnassigned();
  dock_->vewGroups->SetItemIndex(0);
  for (int32_t row : {0, 1}) dock_->vewGroups->Select(row);
  for (int32_t row : {0, 1}) dock_->vewUnassigned->Select(row);
  // In each list, rows 0 and 1 lie next to each other and merge into a single range, which is the
  // case where the two ways of counting differ.
  const TAliasesPad pad = dock_->PadState();
  EXPECT_FALSE(pad.edit_group) << "two groups selected";
  EXPECT_EQ(pad.delete_group_caption, "Delete selected usernames");
  EXPECT_FALSE(pad.add_to_group) << "to which of the two groups";
  EXPECT_TRUE(pad.add_multiple) << "two unassigned items selected";
}

TEST_F(AliasesDockTest, FindEditsTheGroupWithTheHighestMatchingItem) {
  TStringAlias* staff = Alias("Usernames").GetStringAlias(1);
  staff->AddPattern("alice");
  staff->AddPattern("andy");  // Staff: ann, alice, andy
  GoTo("Usernames");
  // Scripts are used up in the order they were queued: this one answers the name prompt, the next
  // one the edit dialog it leads to.
  PushModalScript([](QDialog& shown) {
    auto& name = static_cast<TdlgName&>(shown);
    name.edtName->setText(QStringLiteral("al*"));
    name.btnOk->click();
  });
  PushModalScript([](QDialog& shown) {
    auto& group = static_cast<TdlgAlias&>(shown);
    EXPECT_EQ(ToStdString(shown.windowTitle()), "Edit Staff");
    // Staff holds ann, alice and andy, so al* first matches at index 1, and the dialog opens with
    // that row focused.
    EXPECT_EQ(group.fmeItems->vewValues->ItemIndex(), 1);
    group.btnCancel->click();
  });
  dock_->mnuFindClick();
  // Nothing left in the queue proves that both dialogs really opened.
  EXPECT_EQ(PendingModalScripts(), 0);

  // Only one script this time: without a match no edit dialog follows, and a message box reports
  // the name instead.
  PushModalScript([](QDialog& shown) {
    auto& name = static_cast<TdlgName&>(shown);
    name.edtName->setText(QStringLiteral("zed"));
    name.btnOk->click();
  });
  dock_->mnuFindClick();
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].message, "Could not find alias 'zed'");
}

TEST_F(AliasesDockTest, CsvIntoAnEmptyAliasImportsWithoutAsking) {
  TRef<TGroupAliases> empty = MakeRef<TGroupAliases>();
  empty->SetName("Departments");
  module_->Catalogue().Add(empty.release());
  GoTo("Departments");
  // The first field of a line names the group and the others become its items: "Sales,Bob,Ann"
  // gives Sales(Bob, Ann).
  EXPECT_TRUE(dock_->ImportCsvFile(File("departments.csv", "Sales,Bob,Ann\nR&D,Eve\n")));
  EXPECT_TRUE(ui_.boxes.empty());
  EXPECT_EQ(Groups("Departments"), "Sales(Bob, Ann) R&D(Eve) ");
  // Into a filled one it asks; Cancel changes nothing.
  ui_.answer = TModalResult::Cancel;
  EXPECT_FALSE(dock_->ImportCsvFile(File("more.csv", "Legal,Lou\n")));
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_NE(ui_.boxes[0].message.find("Would you like to merge 'Departments'"), std::string::npos);
  EXPECT_EQ(Groups("Departments"), "Sales(Bob, Ann) R&D(Eve) ");
  ExpectGuardBalanced();
}

TEST_F(AliasesDockTest, CsvDialogsOfferNoFileName) {
  GoTo("Usernames");
  for (const char* verb : {"Import Usernames from ...", "Export Usernames to ..."}) {
    // The scripts run after the loop has ended, so verb is captured by value; it points to a
    // string literal, which stays valid.
    PushModalScript([verb](QDialog& shown) {
      EXPECT_EQ(ToStdString(shown.windowTitle()), verb);
      // fileNameEdit is the object name of the line edit in Qt's own file dialog, so the check
      // needs that dialog and not the platform's.
      auto* name = shown.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(name, nullptr);
      EXPECT_TRUE(name->text().isEmpty()) << verb << ": " << ToStdString(name->text());
      shown.reject();
    });
  }
  dock_->mnuImportClick();
  dock_->mnuExportClick();
  EXPECT_EQ(PendingModalScripts(), 0);
  EXPECT_EQ(Groups("Usernames"), "Admins(bob, b*) Staff(ann) ");
}

TEST_F(AliasesDockTest, TroubleshooterChangesTheCatalogueOnlyOnOk) {
  // Admins holds bob and b*: its bob is superfluous.
  const auto delete_superfluous = [](bool ok) {
    return [ok](QDialog& shown) {
      auto& troubleshooter = static_cast<TdlgValidateAliases&>(shown);
      // Starts the validation directly instead of waiting for the timer, so the problems are there
      // when the next lines search them.
      ASSERT_TRUE(troubleshooter.tmrStartClick());
      // The search has no upper limit and relies on the overlap of bob and b* to supply a
      // superfluous item.
      int32_t row = 0;
      while (troubleshooter.Problems().Get(row).kind != TAliasProblemKind::Superfluous) ++row;
      troubleshooter.vewProblems->SetItemIndex(row);
      // Queued from within the outer script, because the trigger below opens the problem dialog
      // and returns only when it has closed.
      PushModalScript([](QDialog& problem) {
        static_cast<TdlgProblem&>(problem).rbChoice[0]->setChecked(true);
        static_cast<TdlgProblem&>(problem).btnOk->click();
      });
      troubleshooter.btnResolve->trigger();
      (ok ? troubleshooter.btnOk : troubleshooter.btnCancel)->click();
    };
  };
  // On Cancel the item was already resolved in the dialog, but the catalogue must still read as
  // before.
  PushModalScript(delete_superfluous(false));
  EXPECT_FALSE(dock_->Troubleshoot());
  EXPECT_EQ(Groups("Usernames"), "Admins(bob, b*) Staff(ann) ");
  PushModalScript(delete_superfluous(true));
  EXPECT_TRUE(dock_->Troubleshoot());
  EXPECT_EQ(Groups("Usernames"), "Admins(b*) Staff(ann) ");
  ExpectGuardBalanced();
}

TEST_F(AliasesDockTest, ResolveWithoutAnAnalysisSaysSo) {
  GoTo("Usernames");
  std::string line;
  // Capturing line by reference works because the script runs inside ResolveIPs, while the local
  // still exists. The single synopsis row is read as long as the dialog is open.
  PushModalScript([&](QDialog&) {
    ASSERT_EQ(resolve_->Synopsis().Count(), 1);
    line = static_cast<TSynopsis*>(resolve_->Synopsis().GetObject(0))->Name();
  });
  EXPECT_FALSE(dock_->ResolveIPs());
  EXPECT_EQ(line, kNoSummaryForResolve);
}

TEST_F(AliasesDockTest, DeletingTheCurrentAliasAsksAndGoesToTheList) {
  GoTo("Files");
  ui_.answer = TModalResult::Yes;
  EXPECT_TRUE(dock_->DeleteAliases());
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].message, "Are you sure you want to delete the alias\r'Files'?");
  // The alias the dock was showing is gone, so the panes are brought up to date before checking
  // that the list has taken its place.
  dock_->UpdateControls();
  EXPECT_EQ(module_->Catalogue().Count(), 1);
  EXPECT_TRUE(dock_->vewAliases->isVisible());
  ExpectGuardBalanced();
}

}  // namespace
