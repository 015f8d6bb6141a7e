// Tools | Options and the commands that lead to it: the menu item, the start
// page's "Change settings/options" and the storages guide's "locations"
// link, each run through the real handlers and the real options dialog.

#include <filesystem>
#include <string>

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "app/Settings.h"
#include "app/Talladors.h"
#include "app/modules/StoragesModules.h"
#include "controls/TaskPads.h"
#include "foundation/widgets/ModalRunners.h"
#include "model/storage/StorageLists.h"
#include "reports/templates/Templates.h"
#include "reports/templates/TemplatesModules.h"
#include "tests/views/main/MainWindowTesting.h"
#include "views/home/HomeDocks.h"
#include "views/main/MainWindows.h"
#include "views/options/DialogOptions.h"
#include "views/storages/StoragesDocks.h"

namespace {

namespace fs = std::filesystem;

// The options' locations page.
constexpr int kOptionsLocationsPage = 7;

class OptionsCommandsTest : public MainWindowOnHomeTest {
 protected:
  TdckHome& Home() { return *dynamic_cast<TdckHome*>(Window().GetDock(0)); }
  TStoragesModule& Storages() {
    return *AdvCast<TStoragesModule>(app_->Module(TModuleKind::Storages));
  }
  int32_t HomeTemplatesShown() {
    const std::string& text = Home().Rows()[3].description;
    const std::size_t at = text.find("There are <b>");
    return at == std::string::npos ? -1 : std::stoi(text.substr(at + 13));
  }

  // Queues the dialog's answer: while it is open, a template is added (the
  // window shows it only when it refreshes), a user folder is removed and
  // the storages folder changed behind the program's back (OK makes the one
  // again and hands the settings' folders back to the modules).
  void AnswerOptions(bool ok, int* opened_at) {
    PushModalScript([this, ok, opened_at](QDialog& dialog) {
      auto* options = qobject_cast<TdlgOptions*>(&dialog);
      ASSERT_NE(options, nullptr);
      EXPECT_EQ(options->parentWidget(), hooks_.MainWindow());
      *opened_at = options->PageIndex();
      AdvCast<TTemplatesModule>(app_->Module(TModuleKind::Templates))
          ->Templates()
          .Add(new TTemplate());
      fs::remove_all(app_->UserFolderOf("Reports"));
      Storages().Storages().SetFolder("/nowhere/");
      QTest::mouseClick(ok ? options->btnOk : options->btnCancel, Qt::LeftButton);
    });
  }
  // `shown_before`: the start page's template count before the dialog.
  void ExpectAnswered(bool ok, int32_t shown_before) {
    EXPECT_EQ(PendingModalScripts(), 0);
    EXPECT_EQ(fs::exists(app_->UserFolderOf("Reports")), ok);
    EXPECT_EQ(Storages().Storages().Folder() == app_->UserFolderOf("Storages"), ok);
    const int32_t templates =
        AdvCast<TTemplatesModule>(app_->Module(TModuleKind::Templates))->Templates().Count();
    EXPECT_EQ(HomeTemplatesShown(), ok ? templates : shown_before);
  }
};

TEST_F(OptionsCommandsTest, ToolsOptionsShowsAndItsOkAppliesTheSettingsAndRefreshes) {
  QAction* item = Window().mnuOptions;
  EXPECT_TRUE(item->isVisible());
  EXPECT_TRUE(item->isEnabled());
  EXPECT_EQ(item->text(), QStringLiteral("Options..."));
  EXPECT_TRUE(Window().mnuTools->actions().contains(item));
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    const int32_t before = HomeTemplatesShown();
    int opened_at = -1;
    AnswerOptions(ok, &opened_at);
    item->trigger();
    EXPECT_EQ(opened_at, 0);
    ExpectAnswered(ok, before);
  }
}

TEST_F(OptionsCommandsTest, TheStartPagesSettingsCommandOpensTheOptions) {
  TQelAction* change = nullptr;
  for (int32_t g = 0; g < Home().padTasks->Groups().Count(); ++g) {
    TQelGroup& group = *Home().padTasks->Groups().GetItem(g);
    for (int32_t a = 0; a < group.Actions.Count(); ++a) {
      if (group.Actions.GetItem(a)->Name == "Change settings/options") {
        change = group.Actions.GetItem(a);
      }
    }
  }
  ASSERT_NE(change, nullptr);
  const int32_t before = HomeTemplatesShown();
  int opened_at = -1;
  AnswerOptions(true, &opened_at);
  change->Click();
  ExpectAnswered(true, before);
  // The guide's "options" link takes the same road.
  int again = -1;
  AnswerOptions(true, &again);
  Home().DoGuideLink("options");
  EXPECT_EQ(PendingModalScripts(), 0);
  EXPECT_TRUE(fs::exists(app_->UserFolderOf("Reports")));
}

// The storages guide's "locations" opens the locations page; after OK the
// settings reach the modules and the folders exist, and the options open
// there next time.
TEST_F(OptionsCommandsTest, TheStoragesLocationsLinkOpensTheLocationsPageAndApplies) {
  Window().SwitchToDockName("Storages");
  auto* storages = dynamic_cast<TdckStorages*>(Window().ActiveTalladorDock());
  ASSERT_NE(storages, nullptr);
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    int opened_at = -1;
    AnswerOptions(ok, &opened_at);
    storages->DoGuideLink("locations");
    EXPECT_EQ(opened_at, kOptionsLocationsPage);
    EXPECT_EQ(PendingModalScripts(), 0);
    EXPECT_EQ(fs::exists(app_->UserFolderOf("Reports")), ok);
    EXPECT_EQ(Storages().Storages().Folder() == app_->UserFolderOf("Storages"), ok);
  }
  int opened_at = -1;
  AnswerOptions(false, &opened_at);
  Window().mnuOptions->trigger();
  EXPECT_EQ(opened_at, kOptionsLocationsPage);
}

}  // namespace
