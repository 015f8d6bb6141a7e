/*
 * Runs the dialog that sorts unassigned sites into aliases, and the one that picks an alias group,
 * with queued scripts that act as the user inside Execute. The fixture fills the catalogue, the
 * grouped sites and the dialog; a script then selects rows, clicks, drags or types and ends with
 * Ok or Cancel. What the script changes shows at once in the dialog's model, while the stored
 * group is checked after Execute returns, because Ok carries the changes over to it and Cancel
 * does not.
 */
#include "views/summaries/ResolveGroupsDialogs.h"
#include "views/summaries/ResolveIPsDialogs.h"

#include <algorithm>
#include <string>
#include <vector>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

#include "controls/LifeCycles.h"
#include "controls/QelColumns.h"
#include "controls/QelView.h"
#include "foundation/widgets/ModalRunners.h"
#include "model/selection/Catalogues.h"
#include "model/summaries/Groups.h"
#include "tests/foundation/support/UiTesting.h"
#include "tests/model/summaries/SummaryTesting.h"
#include "tests/reports/ReportTesting.h"
#include "tests/views/ViewTesting.h"
#include "views/summaries/FindFrames.h"
#include "views/summaries/ResolveGroupModels.h"

namespace {

using TTexts = std::vector<std::string>;

// Sitenames: Al {alpha.example}, Bees {beta.example, b2.example}; the sites
// also hold carl.example and dora.example.
class ResolveDialogsTest : public ::testing::Test {
 protected:
  ResolveDialogsTest() {
    RegisterAllClasses();
    FeedHits(*sites_, {{"u", "alpha.example", 0, 1, 1, 1, 1},
                       {"u", "beta.example", 0, 1, 1, 1, 1},
                       {"u", "b2.example", 0, 1, 1, 1, 1},
                       {"u", "carl.example", 0, 1, 1, 1, 1},
                       {"u", "dora.example", 0, 1, 1, 1, 1}});
    group_ = static_cast<TGroupAliases*>(catalogue_->ForceGroupPlain("Sitenames"));
    group_->Drilldowns().Include(sites_->Name());
    static_cast<TStringAlias*>(group_->ForceByName("Al"))->AddPattern("alpha.example");
    auto* bees = static_cast<TStringAlias*>(group_->ForceByName("Bees"));
    bees->AddPattern("beta.example");
    bees->AddPattern("b2.example");
    // The sites are grouped by Sitenames here, which the test with a parent group relies on; the
    // other tests still see plain site names in the list.
    groups_->SetCatalogue(catalogue_.get());
    groups_->SetGroupAlias(group_);
    groups_->SetSource(sites_.get());
    dialog_ = CreateInitialised<TdlgResolveGroups>();
    dialog_->SetAliasGroup(group_);
    dialog_->SetGroups(groups_.get());
    dialog_->SetCatalogue(catalogue_.get());
  }
  ~ResolveDialogsTest() override { ClearModalScripts(); }

  TTexts Unassigned() const { return dialog_->Model()->Unassigned(); }
  // Searches the visible rows by bare text, "Bees" and not the caption with its count. A member is
  // found only while its alias is expanded, and -1 means no such row. Rows shift when an alias
  // opens or folds, so callers ask again each time.
  int32_t GroupRow(std::string_view text) const {
    const auto& tree = dialog_->Model()->Tree();
    for (int32_t row = 0; row < static_cast<int32_t>(tree.size()); ++row) {
      if (tree[row].text == text) return row;
    }
    return -1;
  }
  // Makes the named items the selection: the first takes the focus through SetItemIndex and the
  // rest are added by Select. Each name must be unassigned at that moment, as the row worked out
  // for a missing one is the number of rows, one past the last.
  void SelectItems(const TTexts& names) {
    TQelView& items = *dialog_->vewItems;
    items.ClearSelection(true);
    bool first = true;
    for (const std::string& name : names) {
      const TTexts& all = dialog_->Model()->Unassigned();
      const auto row = static_cast<int32_t>(std::find(all.begin(), all.end(), name) - all.begin());
      if (first) items.SetItemIndex(row); else items.Select(row);
      first = false;
    }
  }
  // Queues the answer to the name dialog and must come before the action that opens it, also from
  // inside a running script. Only the pointer is captured, so the name has to live until the
  // script runs, as the literals here do.
  static void NameNextGroup(const char* name) {
    PushModalScript([name](QDialog& shown) {
      shown.findChild<QLineEdit*>(QStringLiteral("edtName"))->setText(QString::fromUtf8(name));
      shown.accept();
    });
  }

  support_testing::TRecordingUiServices ui_;
  TRef<TTestSites> sites_ = MakeRef<TTestSites>();
  TRef<TCatalogue> catalogue_ = MakeRef<TCatalogue>();
  TRef<TGroups> groups_ = MakeRef<TGroups>();
  TGroupAliases* group_ = nullptr;
  TLifePtr<TdlgResolveGroups> dialog_;
};

TEST_F(ResolveDialogsTest, ResolveIPsOffersTheApplyingGroups) {
  auto dialog = CreateInitialised<TdlgResolveIPs>();
  dialog->SetCatalogue(catalogue_.get());
  dialog->SetSummaryName("Clients");
  // Sitenames does not apply to Clients yet, so there is nothing to choose and Ok stays disabled.
  PushModalScript([&](QDialog& shown) {
    EXPECT_EQ(dialog->cboAliases->count(), 0);
    EXPECT_FALSE(dialog->btnOk->isEnabled());
    EXPECT_EQ(view_testing::UnnamedControls(shown), TTexts{});
    view_testing::SaveScreenshot(shown, "summaries", "resolve-ips-empty", QSize(340, 110));
    dialog->btnCancel->click();
  });
  EXPECT_FALSE(dialog->Execute());

  catalogue_->ForceGroupPlain("Hosts");
  static_cast<TGroupAliases*>(catalogue_->FindGroup("Hosts"))->Drilldowns().Include("Clients");
  group_->Drilldowns().Include("Clients");
  // The name belongs to no group, so the dialog cannot preselect it and falls back to the last
  // entry. The script picks entry 0 instead, and AliasGroup gives that choice back after Ok.
  dialog->SetAliasGroup("Nowhere");
  PushModalScript([&](QDialog&) {
    EXPECT_EQ(dialog->cboAliases->count(), 2);
    EXPECT_EQ(dialog->cboAliases->currentText().toStdString(), "Hosts");  // the last
    EXPECT_TRUE(dialog->btnOk->isEnabled());
    dialog->cboAliases->setCurrentIndex(0);
    dialog->btnOk->click();
  });
  EXPECT_TRUE(dialog->Execute());
  EXPECT_EQ(dialog->AliasGroup(), "Sitenames");
}

TEST_F(ResolveDialogsTest, ResolveGroupsNeedsItsInputs) {
  auto dialog = CreateInitialised<TdlgResolveGroups>();
  // Neither groups nor a catalogue is set, so Execute gives up before it opens a dialog; no script
  // is queued that could close one.
  dialog->SetAliasGroup(group_);
  EXPECT_FALSE(dialog->Execute());
  EXPECT_EQ(PendingModalScripts(), 0);
}

TEST_F(ResolveDialogsTest, RemovingAnAliasFreesItsMembersAndCancelKeepsTheGroup) {
  ui_.answers = {TModalResult::Yes};
  PushModalScript([&](QDialog& shown) {
    EXPECT_EQ(shown.windowTitle().toStdString(), "Resolve Sitenames");
    EXPECT_EQ(Unassigned(), (TTexts{"carl.example", "dora.example"}));
    EXPECT_EQ(dialog_->vewItems->Columns()->GetColumn(0)->Footer, "Total: 2");
    for (QPushButton* button : {dialog_->btnAddExisting, dialog_->btnRemove, dialog_->btnRename}) {
      EXPECT_FALSE(button->isEnabled());
    }
    EXPECT_EQ(view_testing::UnnamedControls(shown), TTexts{});
    view_testing::SaveScreenshot(shown, "summaries", "resolve-groups-collapsed", QSize(620, 460));

    dialog_->vewGroups->SetItemIndex(GroupRow("Bees"));
    EXPECT_TRUE(dialog_->btnRemove->isEnabled());
    EXPECT_TRUE(dialog_->btnRename->isEnabled());
    dialog_->btnRemove->click();
    // The two members of Bees come back and the list stays sorted: b2 goes before beta because
    // digits precede letters in ASCII.
    EXPECT_EQ(Unassigned(), (TTexts{"b2.example", "beta.example", "carl.example", "dora.example"}));
    dialog_->btnCancel->click();
  });
  EXPECT_FALSE(dialog_->Execute());
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].message, "Are you sure you want to delete 'Bees'?");
  // The deletion touched the dialog's working copy, which Cancel throws away.
  EXPECT_TRUE(group_->ExistsByName("Bees"));
}

TEST_F(ResolveDialogsTest, ItemsJoinAliasesByButtonMenuAndDrop) {
  PushModalScript([&](QDialog& shown) {
    TQelView& groups = *dialog_->vewGroups;
    // Expanded aliases list their members and stay expanded.
    groups.OnImageClick(&groups, GroupRow("Bees"));
    EXPECT_EQ(dialog_->Model()->RowCount(), 4);

    SelectItems({"carl.example"});
    groups.SetItemIndex(GroupRow("Al"));
    EXPECT_TRUE(dialog_->btnAddExisting->isEnabled());
    dialog_->btnAddExisting->click();
    EXPECT_EQ(Unassigned(), TTexts{"dora.example"});
    // Still 4 rows: Al is folded, so its new member adds none.
    EXPECT_EQ(dialog_->Model()->RowCount(), 4);
    view_testing::SaveScreenshot(shown, "summaries", "resolve-groups-expanded", QSize(620, 460));

    // A member dragged back to the unassigned list.
    groups.SetItemIndex(GroupRow("b2.example"));
    EXPECT_TRUE(dialog_->ItemsDragOver(&groups));
    // The dragged row is the focused one of the source view, so only the view is passed.
    dialog_->ItemsDragDrop(&groups);
    EXPECT_EQ(Unassigned(), (TTexts{"b2.example", "dora.example"}));

    // Dropped below the rows: a new group named in the name dialog.
    SelectItems({"b2.example"});
    EXPECT_TRUE(dialog_->GroupsDragOver(dialog_->vewItems, -1));
    NameNextGroup("Second");
    dialog_->GroupsDragDrop(dialog_->vewItems, -1);
    EXPECT_EQ(Unassigned(), TTexts{"dora.example"});

    // "Add multiple new groups" needs more than one item selected.
    SelectItems({"dora.example"});
    // Sending the signal by hand updates the menu's actions without opening the menu on the
    // screen.
    dialog_->pmUnassigned->aboutToShow();
    EXPECT_FALSE(dialog_->miAddMultiple->isEnabled());
    EXPECT_TRUE(dialog_->miAddToNew->isEnabled());
    NameNextGroup("Dora");
    dialog_->miAddToNew->trigger();
    EXPECT_EQ(Unassigned(), TTexts{});
    dialog_->btnOk->click();
  });
  EXPECT_TRUE(dialog_->Execute());
  auto* al = static_cast<TStringAlias*>(group_->FindByName("Al"));
  // Al now has alpha.example and carl.example, Bees has lost b2.example and keeps beta.example,
  // and the two new aliases hold one item each.
  EXPECT_EQ(al->GetPatternCount(), 2);
  EXPECT_EQ(static_cast<TStringAlias*>(group_->FindByName("Bees"))->GetPatternCount(), 1);
  EXPECT_EQ(static_cast<TStringAlias*>(group_->FindByName("Second"))->GetPattern(0), "b2.example");
  EXPECT_EQ(static_cast<TStringAlias*>(group_->FindByName("Dora"))->GetPattern(0), "dora.example");
}

TEST_F(ResolveDialogsTest, DoubleClicksAddToTheFocusedGroupAndTabReachesEveryControl) {
  PushModalScript([&](QDialog&) {
    TQelView& groups = *dialog_->vewGroups;
    groups.OnImageClick(&groups, GroupRow("Bees"));
    SelectItems({"dora.example"});
    groups.SetItemIndex(GroupRow("b2.example"));  // a member row stands for its alias
    dialog_->vewItems->OnDblClick(dialog_->vewItems);
    EXPECT_EQ(Unassigned(), TTexts{"carl.example"});
    // A double click on an alias row folds it.
    groups.SetItemIndex(GroupRow("Bees"));
    groups.OnDblClick(&groups);
    EXPECT_EQ(dialog_->Model()->RowCount(), 2);

    // Tab skips disabled buttons, so an item is selected while Bees has the focus in the groups;
    // that enables the buttons for adding, removing and renaming.
    SelectItems({"carl.example"});
    const TTexts order = view_testing::TabOrder(*dialog_->vewItems);
    for (const char* name : {"vewItems", "cboFind", "btnFind", "btnClear", "btnAddExisting",
                             "btnAddNew", "btnRemove", "btnRename", "vewGroups"}) {
      std::string all;
      for (const std::string& reached : order) all += reached + " ";
      EXPECT_NE(std::find(order.begin(), order.end(), name), order.end()) << name << " in " << all;
    }
    dialog_->btnOk->click();
  });
  EXPECT_TRUE(dialog_->Execute());
  EXPECT_EQ(static_cast<TStringAlias*>(group_->FindByName("Bees"))->GetPatternCount(), 3);
}

TEST_F(ResolveDialogsTest, AParentGroupSuppliesTheItems) {
  auto* teams = static_cast<TGroupAliases*>(catalogue_->ForceGroupPlain("Teams"));
  // Teams groups the aliases of Sitenames rather than the sites themselves, so its pattern "Al"
  // means the alias of that name. With Al taken by Red, Bees is left over, and alpha.example,
  // beta.example and b2.example do not show up because their aliases cover them.
  teams->SetRelation("Sitenames");
  static_cast<TStringAlias*>(teams->ForceByName("Red"))->AddPattern("Al");
  auto dialog = CreateInitialised<TdlgResolveGroups>();
  dialog->SetAliasGroup(teams);
  dialog->SetGroups(groups_.get());
  dialog->SetCatalogue(catalogue_.get());
  PushModalScript([&](QDialog&) {
    // The sites as the parent groups them: its aliases, and the sites it leaves alone.
    EXPECT_EQ(dialog->Model()->Unassigned(), (TTexts{"Bees", "carl.example", "dora.example"}));
    EXPECT_EQ(dialog->vewItems->Columns()->GetColumn(0)->Header, "Sitenames");
    dialog->btnCancel->click();
  });
  EXPECT_FALSE(dialog->Execute());
}

TEST_F(ResolveDialogsTest, FindNarrowsTheUnassignedItems) {
  PushModalScript([&](QDialog&) {
    dialog_->fmeFind->cboFind->setEditText(QStringLiteral("carl"));
    dialog_->fmeFind->OnEnter();
    EXPECT_EQ(Unassigned(), TTexts{"carl.example"});
    dialog_->btnClear->click();
    EXPECT_EQ(Unassigned(), (TTexts{"carl.example", "dora.example"}));
    // The list starts in ascending order, so one click on the header turns it round.
    dialog_->vewItems->OnColumnClick(dialog_->vewItems, dialog_->vewItems->Columns()->GetColumn(0));
    EXPECT_EQ(Unassigned(), (TTexts{"dora.example", "carl.example"}));
    dialog_->btnCancel->click();
  });
  EXPECT_FALSE(dialog_->Execute());
}

}  // namespace
