#include "views/import/InputDialogs.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/CheckBoxes.h"
#include "foundation/widgets/ModalRunners.h"
#include "foundation/widgets/QtStrings.h"
#include "model/inputs/CompressedFiles.h"
#include "model/inputs/GenericFiles.h"
#include "model/inputs/GenericFolders.h"
#include "model/inputs/MsSqlLayers.h"
#include "model/inputs/SQLServers.h"
#include "model/selection/Metrics.h"
#include "tests/foundation/support/UiTesting.h"
#include "tests/model/inputs/MariaDbTesting.h"
#include "tests/views/import/SilentServers.h"
#include "tests/views/ViewTesting.h"
#include "tests/views/docks/WorkProgressTesting.h"
#include "views/import/FolderDialogs.h"
#include "views/import/InputDialogMakers.h"
#include "views/import/SqlHostDialogs.h"
#include "views/import/SqlServerDialogs.h"
#include "views/storages/IssueDialogs.h"

namespace {

std::string Text(const QLabel* label) { return ToStdString(label->text()); }

template <class Dialog>
Dialog* As(const TLifePtr<TdlgInput>& dialog) {
  return dynamic_cast<Dialog*>(dialog.get());
}

TEST(InputDialogs, EveryDialogTheFactoryNamesIsMadeWithItsCaptions) {
  struct TCase {
    const char* name;
    const char* caption;
    const char* check_box;
  };
  const TCase cases[] = {
      {"TdlgFile", "File Properties", "&Use this file when importing new hits."},
      {"TdlgGZipFile", "GZIP File Properties", "&Use this file when importing new hits."},
      {"TdlgZipfile", "Zip file properties", "Use when importing new hits."},
      {"TdlgFolder", "Folder Properties", "&Use this folder when importing new hits."},
      {"TdlgSQLServer", "SQL Server Properties", "&Use this server when importing new hits."},
      {"TdlgSQLTable", "Table Properties", "&Use this file when importing new hits."},
      {"TdlgSqlHost", "Server Properties", "Use when importing new hits."},
  };
  // Any input loads into any dialog: each adds only what its class has.
  TRef<TGenericFile> file = MakeRef<TGenericFile>();
  file->SetName("/var/log/proxy/access.log");
  file->SetCount(3 << 20);
  for (const TCase& c : cases) {
    TLifePtr<TdlgInput> dialog = MakeInputDialog(c.name, nullptr);
    ASSERT_TRUE(dialog) << c.name;
    EXPECT_EQ(ToStdString(dialog->windowTitle()), c.caption);
    EXPECT_EQ(ToStdString(dialog->chkEnabled->text()), c.check_box);
    EXPECT_FALSE(dialog->Execute()) << "no input set: nothing to show";
    dialog->SetInput(file.get());
    dialog->LoadControls();
    dialog->UpdateControls();
    EXPECT_EQ(Text(dialog->lblSize), "3.00 MB");
    dialog->show();
    EXPECT_EQ(view_testing::UnnamedControls(*dialog), std::vector<std::string>{}) << c.name;
    const std::string shot = std::string(c.name).substr(1) + "-on-a-file";
    EXPECT_FALSE(view_testing::SaveScreenshot(*dialog, "import", shot, QSize(480, 420)).empty());
  }
  EXPECT_FALSE(MakeInputDialog("TdlgNone", nullptr));
  EXPECT_FALSE(HasInputDialog("tdlgfile"));
}

TEST(InputDialogs, TheCommonPartShowsTheInputAndSavesOnlyItsEnabledFlag) {
  TRef<TMetrics> metrics = MakeRef<TMetrics>();
  metrics->SizeUnit = 1;
  TRef<TGZipFile> file = MakeRef<TGZipFile>();
  file->SetName("/logs/access.log.gz");
  file->SetCount(4096);
  file->SetCompressed(1024);
  file->SetHits(1500);
  file->SetModified(45658.5);
  TLifePtr<TdlgInput> dialog = MakeInputDialog("TdlgGZipFile", nullptr);
  dialog->show();
  dialog->SetMetrics(metrics.get());
  dialog->SetInput(file.get());
  dialog->LoadControls();
  dialog->UpdateControls();
  // A gzip file is shown by the name of the log inside it.
  EXPECT_EQ(ToStdString(dialog->edtName->text()), "/logs/access.log");
  EXPECT_EQ(dialog->edtName->cursorPosition(), dialog->edtName->text().size());
  EXPECT_EQ(Text(dialog->lblSizeCaption), "Uncompressed Size:");
  EXPECT_EQ(Text(dialog->lblSize), "4.0 KB");
  EXPECT_EQ(Text(As<TdlgGZipFile>(dialog)->lblCompressed), "1.0 KB");
  EXPECT_EQ(Text(dialog->lblHits), "1,500");
  EXPECT_EQ(Text(dialog->lblModified), "Wednesday, 1 January 2025, 12:00:00");
  EXPECT_EQ(Text(dialog->lblImported), "Never");
  EXPECT_EQ(Text(dialog->lblReview), "No issues have been found.");
  EXPECT_FALSE(dialog->btnReview->isEnabled());
  EXPECT_TRUE(dialog->chkEnabled->isChecked());

  file->Issues()->AddException(std::runtime_error("bad line"));
  dialog->UpdateControls();
  EXPECT_EQ(Text(dialog->lblReview), "1 log file issue was found.");
  EXPECT_TRUE(dialog->btnReview->isEnabled());

  // Review shows the input's own issues; what is dismissed there and kept
  // with OK is gone from the input, and the line says so.
  support_testing::TRecordingUiServices ui;
  ui.answer = TModalResult::Yes;
  int reviewed = -1;
  PushModalScript([&reviewed](QDialog& shown) {
    auto& issues = dynamic_cast<TdlgIssues&>(shown);
    reviewed = issues.WorkingInputs()->Count();
    issues.btnDismissAllClick();
    if (issues.isVisible()) issues.btnOk->click();
  });
  QTest::mouseClick(dialog->btnReview, Qt::LeftButton);
  EXPECT_EQ(reviewed, 1);
  EXPECT_EQ(file->GetIssueCount(), 0);
  EXPECT_EQ(Text(dialog->lblReview), "No issues have been found.");
  EXPECT_FALSE(dialog->btnReview->isEnabled());

  dialog->chkEnabled->setChecked(false);
  dialog->SaveControls();
  EXPECT_FALSE(file->Enabled());
  EXPECT_EQ(file->Name(), "/logs/access.log.gz");
  EXPECT_FALSE(
      view_testing::SaveScreenshot(*dialog, "import", "dlgGZipFile", QSize(480, 360)).empty());
}

// An input that a failed check left out is still used (imports check it
// again), so its box is ticked; the user's untick leaves it out for good.
TEST(InputDialogs, AnInputLeftOutByAFailedCheckStaysUsedUntilTheUserUnticksIt) {
  TRef<TGenericFile> file = MakeRef<TGenericFile>();
  file->SetName("/logs/gone.log");
  file->Issues()->Add("Failed to open file \"/logs/gone.log\".", TInputIssueStyle::File, -1, -1);
  file->SetEnabled(false);
  TLifePtr<TdlgInput> dialog = MakeInputDialog("TdlgFile", nullptr);
  dialog->SetInput(file.get());
  dialog->LoadControls();
  EXPECT_TRUE(dialog->chkEnabled->isChecked());
  dialog->chkEnabled->setChecked(false);
  dialog->SaveControls();
  EXPECT_FALSE(file->Enabled());
  EXPECT_FALSE(file->FailedCheck());
  dialog->LoadControls();
  EXPECT_FALSE(dialog->chkEnabled->isChecked());
}

// A folder on an FTP server, holding a file whose name carries the location.
struct TFtpFolder {
  TFtpFolder(const std::string& location) {
    folder = MakeRef<TGenericFolder>();
    folder->SetName(location);
    auto* file = new TGenericFile();
    file->SetName(location + "access.log");
    folder->AddInput(file);
    dialog = MakeInputDialog("TdlgFolder", nullptr);
    dialog->SetInput(folder.get());
    dialog->LoadControls();
    dialog->UpdateControls();
  }
  TdlgFolder& Dialog() const { return *As<TdlgFolder>(dialog); }

  TRef<TGenericFolder> folder;
  TLifePtr<TdlgInput> dialog;
};

TEST(FolderDialog, FtpCredentialsRoundTripAndNeverReachTheNameBox) {
  TFtpFolder f("ftp://ann:old@logs.example/web/");
  TdlgFolder& dialog = f.Dialog();
  EXPECT_FALSE(dialog.pnlAuthentication->isHidden());
  EXPECT_EQ(ToStdString(dialog.edtUsername->text()), "ann");
  EXPECT_EQ(ToStdString(dialog.edtPassword->text()), "old");
  EXPECT_EQ(ToStdString(dialog.edtName->text()).find("old"), std::string::npos);
  EXPECT_EQ(Text(dialog.lblContains), "1 file");

  struct TCase {
    const char* user;
    const char* password;
    const char* location;
  };
  const TCase cases[] = {
      {"a:b", "p%41", "ftp://a%3Ab:p%2541@logs.example/web/"},
      {"ann", "p/w", "ftp://ann:p%2Fw@logs.example/web/"},
      {"", "", "ftp://logs.example/web/"},
  };
  for (const TCase& c : cases) {
    dialog.edtUsername->setText(ToQString(c.user));
    dialog.edtPassword->setText(ToQString(c.password));
    dialog.SaveControls();
    EXPECT_EQ(f.folder->Name(), c.location);
    EXPECT_EQ(f.folder->GetInput(0)->Name(), std::string(c.location) + "access.log")
        << "the entries follow the folder's new location";
    dialog.LoadControls();
    EXPECT_EQ(ToStdString(dialog.edtUsername->text()), c.user);
    EXPECT_EQ(ToStdString(dialog.edtPassword->text()), c.password);
  }
  EXPECT_FALSE(
      view_testing::SaveScreenshot(dialog, "import", "dlgFolder-ftp", QSize(480, 460)).empty());
}

TEST(FolderDialog, ALocalFolderHasNoCredentialsAndTheBoxesFollowEachOther) {
  TFtpFolder f("/var/log/web/");
  TdlgFolder& dialog = f.Dialog();
  dialog.show();
  EXPECT_TRUE(dialog.pnlAuthentication->isHidden());
  struct TCase {
    bool enabled, search;
    bool search_enabled, mask_enabled;
  };
  const TCase cases[] = {{true, true, true, true},
                         {true, false, true, false},
                         {false, true, false, false},
                         {false, false, false, false}};
  for (const TCase& c : cases) {
    dialog.chkEnabled->setChecked(c.enabled);
    dialog.chkSearch->setChecked(c.search);
    dialog.CheckChange();
    EXPECT_EQ(dialog.chkSearch->isEnabled(), c.search_enabled);
    EXPECT_EQ(dialog.cboMask->isEnabled(), c.mask_enabled);
    EXPECT_EQ(dialog.lblMask->isEnabled(), c.mask_enabled);
    EXPECT_EQ(dialog.chkRecurse->isEnabled(), c.mask_enabled);
  }
  // A click runs the rule too.
  dialog.chkEnabled->setChecked(true);
  dialog.chkSearch->setChecked(false);
  dialog.CheckChange();
  QTest::mouseClick(dialog.chkSearch, Qt::LeftButton);
  EXPECT_TRUE(dialog.cboMask->isEnabled());

  dialog.cboMask->setEditText(QStringLiteral("*.log*"));
  dialog.chkRecurse->setChecked(false);
  dialog.SaveControls();
  EXPECT_EQ(f.folder->Mask(), "*.log*");
  EXPECT_TRUE(f.folder->Search());
  EXPECT_FALSE(f.folder->Recurse());
  EXPECT_EQ(f.folder->Name(), "/var/log/web/");
  EXPECT_EQ(view_testing::UnnamedControls(dialog), std::vector<std::string>{});
  const std::vector<std::string> order = view_testing::TabOrder(*dialog.chkEnabled);
  EXPECT_NE(std::find(order.begin(), order.end(), "cboMask"), order.end());
  EXPECT_NE(std::find(order.begin(), order.end(), "btnOk"), order.end());
  EXPECT_FALSE(
      view_testing::SaveScreenshot(dialog, "import", "dlgFolder", QSize(480, 420)).empty());
}

// A Microsoft server whose layer answers from memory.
class TFakeMsSqlLayer : public TMsSqlLayer {
  ADV_CLASS(TFakeMsSqlLayer, TMsSqlLayer)
  void ListDatabases(std::vector<std::string>& list) override { list = {"logs", "web"}; }
  void ListTables(std::string_view, std::vector<std::string>& list) override {
    list = {"[dbo].[Hits]"};
  }
  int64_t CountRows(std::string_view, std::string_view) override { return 3; }
  int64_t EstimateSize(std::string_view, std::string_view) override { return 300; }
};
class TFakeMsSqlServer : public TMsSqlServer {
  ADV_CLASS(TFakeMsSqlServer, TMsSqlServer)
  const TAdvClassInfo& LayerClass() const override { return TFakeMsSqlLayer::ClassInfo(); }
};

// No login as the current user is offered: the choice is hidden, a server
// stored with it says so, keeps it until a user name is given, and is
// refused with the reason whenever it is reached. Refresh keeps the chosen
// database when it is listed.
TEST(SqlServerDialog, WindowsLoginIsHiddenAStoredOneIsRefusedAndRefreshKeepsTheChoice) {
  TRef<TFakeMsSqlServer> server = MakeRef<TFakeMsSqlServer>();
  server->SetName("db.example");
  server->SetDatabase("web");
  server->SetIntegrated(true);
  TLifePtr<TdlgInput> made = MakeInputDialog("TdlgSQLServer", nullptr);
  auto& dialog = *As<TdlgSQLServer>(made);
  dialog.SetInput(server.get());
  dialog.LoadControls();
  dialog.UpdateControls();
  dialog.show();
  EXPECT_EQ(ToStdString(dialog.windowTitle()), "Microsoft SQL Server Properties");
  EXPECT_FALSE(dialog.rbWindows->isVisible());
  EXPECT_TRUE(dialog.rbSQL->isChecked());
  EXPECT_TRUE(dialog.lblIntegrated->isVisible());
  EXPECT_NE(Text(dialog.lblIntegrated).find("Windows Authentication"), std::string::npos);
  EXPECT_TRUE(dialog.edtUsername->isEnabled());
  EXPECT_TRUE(dialog.edtPassword->isEnabled());
  EXPECT_FALSE(
      view_testing::SaveScreenshot(dialog, "import", "dlgSQLServer-windows-login", QSize()).empty());
  try {
    dialog.btnRefreshClick();
    ADD_FAILURE() << "the stored login as the current user was not refused";
  } catch (const EAdvanced& e) {
    EXPECT_EQ(e.Reason(), kIntegratedLoginRefused);
  }
  // OK without a user name keeps the choice, and the server says why it
  // cannot be read.
  dialog.SaveControls();
  EXPECT_TRUE(server->Integrated());
  ASSERT_GT(server->Issues()->Count(), 0);
  EXPECT_EQ(server->Issues()->GetIssue(server->Issues()->Count() - 1)->Message(),
            kIntegratedLoginRefused);
  EXPECT_EQ(server->GetInputCount(), 0);

  server->SetUsername("reader");
  server->SetEnabled(true);
  dialog.LoadControls();
  EXPECT_FALSE(dialog.lblIntegrated->isVisible());
  dialog.btnRefreshClick();
  EXPECT_EQ(dialog.cboDatabase->count(), 2);
  EXPECT_EQ(ToStdString(dialog.cboDatabase->currentText()), "web");
  dialog.cboDatabase->setEditText(QStringLiteral("gone"));
  dialog.btnRefreshClick();
  EXPECT_EQ(dialog.cboDatabase->currentIndex(), -1);
  EXPECT_EQ(ToStdString(dialog.cboDatabase->currentText()), "");

  // Ticking the check box shows the stored values again.
  dialog.edtTimeout->setText(QStringLiteral("5"));
  dialog.cboDatabase->setEditText(QStringLiteral("logs"));
  dialog.CheckChange();
  EXPECT_EQ(ToStdString(dialog.edtTimeout->text()), "60");
  EXPECT_EQ(ToStdString(dialog.cboDatabase->currentText()), "web");

  dialog.cboDatabase->setEditText(QStringLiteral("logs"));
  dialog.edtUsername->setText(QStringLiteral("sa"));
  dialog.edtPassword->setText(QStringLiteral("pw"));
  dialog.edtTimeout->setText(QStringLiteral("abc"));
  dialog.SaveControls();
  EXPECT_EQ(server->Database(), "logs");
  EXPECT_FALSE(server->Integrated());
  EXPECT_EQ(server->Username(), "sa");
  EXPECT_EQ(server->Password(), "pw");
  EXPECT_EQ(server->Timeout(), 60) << "a time-out that is no number keeps the old one";
  EXPECT_EQ(server->GetInputCount(), 1) << "the server listed its tables on OK";
  dialog.LoadControls();
  EXPECT_EQ(Text(dialog.lblContains), "1 table");
  EXPECT_EQ(ToStdString(dialog.edtName->text()).find("pw"), std::string::npos);
  EXPECT_EQ(view_testing::UnnamedControls(dialog), std::vector<std::string>{});
  EXPECT_FALSE(
      view_testing::SaveScreenshot(dialog, "import", "dlgSQLServer", QSize(480, 480)).empty());
}

// Refresh against a server that never answers: the listing holds a worker
// up to the time-out while the dialog's thread goes on answering, with the
// progress window up and no Stop to press; the failure comes afterwards.
TEST(SqlServerDialog, RefreshWaitsForASilentServerOnAWorker) {
  view_testing::UseScreenshotFont();
  import_testing::TSilentServer silent;
  ASSERT_TRUE(silent.Ready());
  TRef<TMySqlServer> server = MakeRef<TMySqlServer>();
  server->SetName(silent.Address());
  server->SetUsername("reader");
  server->SetPassword("pw");
  server->SetDatabase("logs");
  server->SetTimeout(2);
  TLifePtr<TdlgInput> made = MakeInputDialog("TdlgSQLServer", nullptr);
  auto& dialog = *As<TdlgSQLServer>(made);
  dialog.SetInput(server.get());
  dialog.LoadControls();
  dialog.UpdateControls();
  dialog.show();
  view_testing::TWorkProgressWatch watch(
      [&](TdlgWorkProgress& progress) {
        EXPECT_EQ(ToStdString(progress.lblStatus->text()),
                  "Listing the databases of '" + silent.Address() + "' (waiting up to 2 seconds) ...");
        EXPECT_FALSE(progress.btnStop->isEnabled());
        EXPECT_FALSE(
            view_testing::SaveScreenshot(progress, "import", "dlgSQLServer-refresh-waiting", QSize())
                .empty());
      },
      20);
  const auto started = std::chrono::steady_clock::now();
  EXPECT_ANY_THROW(dialog.btnRefreshClick());
  const auto waited = std::chrono::steady_clock::now() - started;
  EXPECT_TRUE(watch.Seen());
  EXPECT_GE(watch.Ticks(), 10) << "the timer of the dialog's thread kept firing";
  EXPECT_GE(waited, std::chrono::milliseconds(1500));
  EXPECT_LT(waited, std::chrono::seconds(30));
}

TEST(SqlServerDialog, AMySqlServerListsItsDatabasesOnLoopbackWithoutWindowsLogin) {
  mariadb_testing::TMariaDb db;
  if (!db.Ready()) GTEST_SKIP() << "no MariaDB server";
  TRef<TMySqlServer> server = MakeRef<TMySqlServer>();
  server->SetName(db.Server());
  server->SetUsername(mariadb_testing::kUser);
  server->SetPassword(mariadb_testing::kPassword);
  server->SetIntegrated(true);  // never honoured for MySQL
  server->SetDatabase(mariadb_testing::kOtherDatabase);
  TLifePtr<TdlgInput> made = MakeInputDialog("TdlgSQLServer", nullptr);
  auto& dialog = *As<TdlgSQLServer>(made);
  dialog.SetInput(server.get());
  dialog.LoadControls();
  dialog.UpdateControls();
  EXPECT_EQ(ToStdString(dialog.windowTitle()), "MySQL Server Properties");
  EXPECT_FALSE(dialog.rbWindows->isVisible());
  EXPECT_TRUE(dialog.rbSQL->isChecked());
  dialog.btnRefreshClick();
  std::vector<std::string> listed;
  for (int i = 0; i < dialog.cboDatabase->count(); ++i) {
    listed.push_back(ToStdString(dialog.cboDatabase->itemText(i)));
  }
  EXPECT_NE(std::find(listed.begin(), listed.end(), mariadb_testing::kDatabase), listed.end());
  EXPECT_EQ(ToStdString(dialog.cboDatabase->currentText()), mariadb_testing::kOtherDatabase);
  dialog.SaveControls();
  EXPECT_FALSE(server->Integrated());
  EXPECT_EQ(server->GetInputCount(), 1) << "mail holds one table";
}

TEST(SqlHostDialog, MasksFollowTheirBoxAndATimeoutOfLettersIsSixtySeconds) {
  TRef<TMySqlHost> host = MakeRef<TMySqlHost>();
  host->SetName("db.example");
  host->SetSearchForNew(true);
  host->SetDatabaseMask("web*");
  host->SetTableMask("hits*");
  host->SetTimeout(30);
  TLifePtr<TdlgInput> made = MakeInputDialog("TdlgSqlHost", nullptr);
  auto& dialog = *As<TdlgSqlHost>(made);
  dialog.SetInput(host.get());
  dialog.LoadControls();
  dialog.UpdateControls();
  dialog.show();
  EXPECT_TRUE(dialog.chkSearchForNew->isChecked());
  EXPECT_FALSE(dialog.chkUseMask->isChecked());
  EXPECT_EQ(ToStdString(dialog.edtMask->text()), "web*");
  EXPECT_EQ(ToStdString(dialog.edtTableMask->text()), "hits*");
  EXPECT_EQ(ToStdString(dialog.edtTimeout->text()), "30");
  EXPECT_FALSE(dialog.edtMask->isEnabled());
  EXPECT_FALSE(dialog.edtTableMask->isEnabled());
  QTest::mouseClick(dialog.chkUseMask, Qt::LeftButton);
  EXPECT_TRUE(dialog.edtMask->isEnabled());
  EXPECT_TRUE(dialog.edtTableMask->isEnabled());

  struct TCase {
    const char* typed;
    int32_t saved;
  };
  const TCase cases[] = {{"45", 45}, {"abc", 60}, {"", 60}};
  for (const TCase& c : cases) {
    dialog.edtMask->setText(QStringLiteral("*logs*"));
    dialog.chkSearchForNew->setChecked(false);
    dialog.edtTimeout->setText(ToQString(c.typed));
    dialog.SaveControls();
    EXPECT_EQ(host->Timeout(), c.saved) << c.typed;
    EXPECT_EQ(host->Layer()->Timeout(), c.saved);
  }
  EXPECT_TRUE(host->UseMask());
  EXPECT_FALSE(host->SearchForNew());
  EXPECT_EQ(host->DatabaseMask(), "*logs*");
  EXPECT_EQ(view_testing::UnnamedControls(dialog), std::vector<std::string>{});
  EXPECT_FALSE(
      view_testing::SaveScreenshot(dialog, "import", "dlgSqlHost", QSize(480, 420)).empty());
}

}  // namespace
