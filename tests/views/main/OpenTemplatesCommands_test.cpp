/*
 * Runs the main window's Open Templates command from the menu trigger to the merged catalogue,
 * with a queued script acting as the user in the file dialog. A second catalogue writes the file
 * to disk, the script picks it, and the program's own catalogue then shows one entry overwritten
 * and one added. The script must be queued before the trigger, because the dialog is answered
 * while the trigger is still running.
 */
#include <filesystem>
#include <string>

#include <QAction>
#include <QDialog>
#include <QFileDialog>
#include <gtest/gtest.h>

#include "app/Settings.h"
#include "app/TalladorAmbertins.h"
#include "app/Talladors.h"
#include "foundation/widgets/ModalRunners.h"
#include "reports/templates/Templates.h"
#include "reports/templates/TemplatesModules.h"
#include "tests/views/main/MainWindowTesting.h"
#include "views/main/MainWindows.h"
#include "views/templates/TemplatesDocks.h"

namespace {

namespace fs = std::filesystem;

TTemplates& OpenTemplatesCatalogue(TTalladorAmbertin& app) {
  return AdvCast<TTemplatesModule>(app.Module(TModuleKind::Templates))->Templates();
}

TEST_F(MainWindowTest, FileOpenTemplatesMergesTheChosenFile) {
  ASSERT_TRUE(hooks_.CreateMainWindow(*app_, true));
  TfrmTallador& window = *hooks_.MainWindow();
  window.ShowMain();
  TTemplates& templates = OpenTemplatesCatalogue(*app_);
  templates.Force("Daily")->SetDescription("ours");
  const fs::path folder = app_->UserFolderOf("Templates");
  fs::create_directories(folder);
  const std::string file = (folder / "Shared.Templates").string();
  {
    TRef<TTemplates> shared = MakeRef<TTemplates>();
    // Differs from "Daily" only in case: the final count of 2, not 3, shows that merging matches
    // names without regard to case.
    shared->Force("daily")->SetDescription("theirs");
    shared->Force("Weekly");
    shared->SaveToFile(file);
  }
  std::string title;
  PushModalScript([&title, &file](QDialog& dialog) {
    title = dialog.windowTitle().toStdString();
    auto& chooser = static_cast<QFileDialog&>(dialog);
    chooser.selectFile(QString::fromStdString(file));
    // QFileDialog declares accept() protected, so it is invoked by name through the meta-object.
    QMetaObject::invokeMethod(&chooser, "accept");
  });
  ASSERT_TRUE(window.mnuOpenTemplates->isVisible());
  window.mnuOpenTemplates->trigger();
  EXPECT_EQ(title, "Open Templates ...");
  ASSERT_EQ(templates.Count(), 2);
  EXPECT_EQ(templates.GetTemplate(0)->Description(), "theirs");
  EXPECT_EQ(templates.GetTemplate(1)->Name(), "Weekly");

  // The Templates dock is the real one now.
  window.SelectDock(window.IndexOfDockName("Templates"));
  EXPECT_NE(dynamic_cast<TdckTemplates*>(window.ActiveTalladorDock()), nullptr);
  ClearModalScripts();
  hooks_.FreeMainWindow();
}

}  // namespace
