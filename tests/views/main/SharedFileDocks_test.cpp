// Aliases another running instance publishes reach this program's window:
// the message is served from the event loop, the shared files are read into
// the workspace and the active dock shows them.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include <QCoreApplication>
#include <gtest/gtest.h>

#include "app/Settings.h"
#include "app/SharedFiles.h"
#include "app/WorkspaceModules.h"
#include "app/modules/AliasesModules.h"
#include "controls/QelView.h"
#include "model/selection/Catalogues.h"
#include "tests/TestData.h"
#include "tests/views/ViewTesting.h"
#include "tests/views/main/MainWindowTesting.h"
#include "upgrades/UpgradeClasses.h"
#include "views/aliases/AliasesDocks.h"
#include "views/docks/DockNavigators.h"
#include "views/main/MainWindows.h"

namespace {

namespace fs = std::filesystem;

TEST_F(MainWindowTest, AliasesPublishedByAnotherInstanceThreadAppearInTheAliasesDock) {
  RegisterUpgradesClasses();
  app_->Settings().SyncData = true;
  hooks_.OpenSharedFiles(*app_);
  ASSERT_TRUE(app_->SharedFiles().Exists());
  ASSERT_TRUE(hooks_.CreateMainWindow(*app_, true));
  TfrmTallador& window = *hooks_.MainWindow();
  window.ShowMain();
  window.SelectDock(window.IndexOfDockName("Aliases"));
  auto* dock = dynamic_cast<TdckAliases*>(window.ActiveDock());
  ASSERT_NE(dock, nullptr);
  if (dock->Navigator().IsGuideLocation()) dock->btnInformationClick();
  dock->Navigator().GoToRoot();
  dock->UpdateControls();
  ASSERT_EQ(dock->vewAliases->ItemCount(), 0);

  // The other instance writes its users and sites and tells this one, as a
  // program would; this window reads them when its loop serves the message.
  TRef<TSharedFiles> other(new TSharedFiles(app_->SharedFiles().SharedFolder(), "Vorlex"));
  other->OnSyncEnabled = [](TSharedFiles&) { return true; };
  other->OnSaveAliases = [](TSharedFiles& sender) {
    for (const char* kind : {"Users", "Sites"}) {
      fs::copy_file(TestDataFolder() / "upgrades/data/shared/aliases.xml",
                    sender.GetFileName(kind), fs::copy_options::overwrite_existing);
    }
  };
  std::string problem;
  other->OnProblem = [&problem](TSharedFiles&, const std::string& text) { problem = text; };
  std::atomic<bool> published{false};
  std::thread publisher([&] {
    other->PublishAliases();
    published = true;
  });
  TCatalogue& catalogue = AliasesModuleOf(*app_)->Catalogue();
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while ((!published || dock->vewAliases->ItemCount() < 2) &&
         std::chrono::steady_clock::now() < give_up) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  publisher.join();
  EXPECT_EQ(problem, "");

  ASSERT_NE(catalogue.FindGroup("Usernames"), nullptr);
  EXPECT_EQ(catalogue.FindGroup("Usernames")->GetCount(), 2);
  ASSERT_NE(catalogue.FindGroup("Sitenames"), nullptr);
  EXPECT_EQ(dock->vewAliases->ItemCount(), 2) << "the dock was refreshed";
  EXPECT_FALSE(
      view_testing::SaveScreenshot(window, "shared-files", "aliases-from-another-instance", QSize())
          .empty());
  hooks_.FreeMainWindow();
  hooks_.CloseSharedFiles(*app_);
}

}  // namespace
