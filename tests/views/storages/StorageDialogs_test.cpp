/*
 * Opens the storage properties dialog on a storage file made for each test and checks what OK and
 * Cancel do to the file, its loader and its permissions. A script pushed before Execute edits the
 * shown dialog and closes it; the checks after Execute then look at the storage object and at the
 * disk. The moves cover a new name in the same folder, a folder that does not exist and another
 * file system, where the copy runs behind a progress window. In tests with several rounds the
 * dialog and storage are reused, so each round starts from the state the one before it left.
 */
#include "views/storages/StorageDialogs.h"

#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "controls/ComboBoxes.h"
#include "controls/LifeCycles.h"
#include "foundation/widgets/ModalRunners.h"
#include "model/loaders/Loaders.h"
#include "model/selection/Metrics.h"
#include "tests/foundation/support/UiTesting.h"
#include "tests/views/ViewTesting.h"
#include "tests/views/docks/WorkProgressTesting.h"
#include "tests/views/import/ImportViewTesting.h"
#include "views/import/FormatFrames.h"
#include "views/storages/StorageProperties.h"

namespace {

using import_view_testing::MakeTestLoaderEngine;
using import_view_testing::TTestStorages;

// Members are destroyed in reverse order, so the dialog goes before the metrics, engine and
// storages whose plain pointers it was given. A new member that the dialog points to belongs above
// it.
struct TStorageDialogFixture {
  TTestStorages storages;
  TRef<TLoaderEngine> engine = MakeTestLoaderEngine();
  TRef<TMetrics> metrics = MakeRef<TMetrics>();
  TStorage* storage = nullptr;
  TLifePtr<TdlgStorage> dialog = CreateInitialised<TdlgStorage>();

  TStorageDialogFixture() {
    storage = storages.Make("Proxy", 1234, false, engine->LoaderFor("Squid Proxy"));
    dialog->SetStorage(storage);
    dialog->SetMetrics(metrics.get());
    dialog->SetLoaderEngine(engine.get());
  }
};

TEST(StorageDialog, ShowsTheFactsAndMovesTheFileOnlyWhenTheNameChanged) {
  view_testing::UseScreenshotFont();
  TStorageDialogFixture f;
  const std::string path = f.storage->Path();
  struct Case {
    std::string name;  // "" leaves the name
    std::string after;
  };
  // The rows run in order on one storage: no change, then a lower-case name, then a name with a
  // space. Each begins at the path the previous row ended on.
  const Case cases[] = {
      {"", path},
      {f.storages.Folder() + "proxy.Storage", f.storages.Folder() + "proxy.Storage"},
      {f.storages.Folder() + "Sub Proxy.Storage", f.storages.Folder() + "Sub Proxy.Storage"},
  };
  bool pictured = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    const std::string before = f.storage->Path();
    PushModalScript([&](QDialog& shown) {
      EXPECT_EQ(f.dialog->edtName->text().toStdString(), before);
      EXPECT_EQ(f.dialog->edtName->cursorPosition(), f.dialog->edtName->text().size());
      EXPECT_EQ(f.dialog->lblContains->text(), QStringLiteral("1 file, 1 folder"));
      EXPECT_EQ(f.dialog->lblCreated->text(), QStringLiteral("Tallador Ambertin"));
      EXPECT_FALSE(f.dialog->lblDays->text().isEmpty());
      EXPECT_FALSE(f.dialog->chkReadOnly->isChecked());
      // The test engine's Squid format has a settings form.
      EXPECT_TRUE(f.dialog->btnProperties->isEnabled());
      // The control names, the tab order and the screenshot do not depend on the row, so they are
      // taken in the first round alone.
      if (!pictured) {
        pictured = true;
        EXPECT_EQ(view_testing::UnnamedControls(shown), std::vector<std::string>{});
        const std::vector<std::string> order = view_testing::TabOrder(*f.dialog->edtName);
        EXPECT_EQ(order.front(), "edtName");
        EXPECT_NE(std::find(order.begin(), order.end(), "chkReadOnly"), order.end());
        view_testing::SaveScreenshot(shown, "storages", "properties", QSize(520, 360));
      }
      if (!c.name.empty()) f.dialog->edtName->setText(QString::fromStdString(c.name));
      f.dialog->btnOk->click();
    });
    EXPECT_TRUE(f.dialog->Execute());
    EXPECT_EQ(f.storage->Path(), c.after);
    EXPECT_TRUE(std::filesystem::exists(c.after));
    // In the first row the old and new paths are the same, so the old file must still be there;
    // its absence is checked just for real moves.
    if (c.after != before) { EXPECT_FALSE(std::filesystem::exists(before)); }
  }
}

TEST(StorageDialog, AFailedMoveKeepsTheDialogOpenAndChangesNothing) {
  TStorageDialogFixture f;
  support_testing::TRecordingUiServices ui;
  const std::string path = f.storage->Path();
  // The folder "missing" is not created, so the move fails with the system's text for a path that
  // does not exist.
  const std::string target = f.storages.Folder() + "missing/Proxy.Storage";
  PushModalScript([&](QDialog& shown) {
    f.dialog->edtName->setText(QString::fromStdString(target));
    f.dialog->btnOk->click();
    EXPECT_TRUE(shown.isVisible());
    // The failed OK leaves the dialog open, so the script has to cancel it for Execute to return,
    // and to return false.
    f.dialog->btnCancel->click();
  });
  EXPECT_FALSE(f.dialog->Execute());
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].message,
            "Unable to rename the storage to\r'" + target + "'\r\r[No such file or directory]");
  EXPECT_EQ(f.storage->Path(), path);
  EXPECT_TRUE(std::filesystem::exists(path));
}

// A new name on another file system copies the file on a worker, with the
// progress window and a Stop over the dialog; the dialog then closes as
// after any move. (Skipped where the machine has one file system only.)
TEST(StorageDialog, AMoveToAnotherFileSystemRunsOnAWorkerWithStop) {
  view_testing::UseScreenshotFont();
  TStorageDialogFixture f;
  const std::string path = f.storage->Path();
  // The process id keeps test programs running at the same time from using one target file.
  const std::string target = "/dev/shm/tallador-dialog-move-" + std::to_string(::getpid()) + ".Storage";
  // Both conditions are needed: the folder must be writable, and the move must be one that copies,
  // since a plain rename would give the progress window nothing to show.
  if (::access("/dev/shm", W_OK) != 0 || !StorageMoveCopies(path, target)) {
    GTEST_SKIP() << "no second file system";
  }
  // Set up before Execute, because the progress window comes and goes within it. The Seen check
  // below proves that the callback ran; without it the expectations inside could be skipped
  // unnoticed.
  view_testing::TWorkProgressWatch watch([&](TdlgWorkProgress& progress) {
    EXPECT_EQ(progress.windowTitle(), QStringLiteral("Moving Storage"));
    EXPECT_EQ(progress.lblStatus->text().toStdString(), "Moving the storage to '" + target + "' ...");
    EXPECT_TRUE(progress.btnStop->isEnabled());
    EXPECT_FALSE(
        view_testing::SaveScreenshot(progress, "storages", "properties-moving", QSize()).empty());
  });
  PushModalScript([&](QDialog&) {
    f.dialog->edtName->setText(QString::fromStdString(target));
    f.dialog->btnOk->click();
  });
  EXPECT_TRUE(f.dialog->Execute());
  EXPECT_TRUE(watch.Seen());
  EXPECT_EQ(f.storage->Path(), target);
  EXPECT_TRUE(std::filesystem::exists(target));
  EXPECT_FALSE(std::filesystem::exists(path));
  // The target lies outside the fixture's own folder, so the test deletes it itself.
  std::filesystem::remove(target);
}

TEST(StorageDialog, ANewFormatAndTheReadOnlyStateAreKept) {
  TStorageDialogFixture f;
  // The order matters: the first round starts from a writable file and sets it read-only, the
  // second starts from that read-only file, changes its format and makes it writable again. Hence
  // the box is expected to show the opposite of read_only on opening.
  for (bool read_only : {true, false}) {
    SCOPED_TRACE(read_only);
    const std::string format = read_only ? "Apache <httpd>" : "Cisco";
    PushModalScript([&](QDialog&) {
      EXPECT_EQ(f.dialog->chkReadOnly->isChecked(), !read_only);
      f.dialog->fmeFormat->SelectByName(format);
      f.dialog->fmeFormat->UpdateControls();
      // Neither of these two formats enables the properties button, unlike the Squid format the
      // storage starts with.
      EXPECT_FALSE(f.dialog->btnProperties->isEnabled());
      f.dialog->chkReadOnly->setChecked(read_only);
      f.dialog->btnOk->click();
    });
    EXPECT_TRUE(f.dialog->Execute());
    EXPECT_EQ(f.storage->Loader()->FormatName(), format);
    EXPECT_EQ(StorageFileReadOnly(f.storage->Path()), read_only);
    struct stat data {};
    ASSERT_EQ(::stat(f.storage->Path().c_str(), &data), 0);
    // Just the permission bits are compared: 0400 after the read-only round, 0600 after the
    // writable one.
    EXPECT_EQ(data.st_mode & 0777, read_only ? 0400u : 0600u);
  }
  // Cancel keeps the format.
  PushModalScript([&](QDialog&) {
    f.dialog->fmeFormat->SelectByName("Squid Proxy");
    f.dialog->btnCancel->click();
  });
  EXPECT_FALSE(f.dialog->Execute());
  EXPECT_EQ(f.storage->Loader()->FormatName(), "Cisco");
}

}  // namespace
