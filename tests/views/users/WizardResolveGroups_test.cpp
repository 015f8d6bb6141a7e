// The Import Windows Users wizard walked offscreen over a directory of the
// tests' own: each mode's pages, the reading on its worker with progress
// and Stop, the selection that survives a re-read, the aliases written,
// the task item saved and loaded; keyboard access, accessible names and a
// picture of every page.

#include "views/users/WizardResolveGroups.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "app/tasks/TaskItems.h"
#include "app/users/DirectoryEntries.h"
#include "app/users/LdapDirectories.h"
#include "controls/LifeCycles.h"
#include "foundation/support/Locales.h"
#include "foundation/widgets/ModalRunners.h"
#include "model/selection/Catalogues.h"
#include "model/selection/GroupAliases.h"
#include "tests/app/modules/ModuleTesting.h"
#include "tests/app/users/FakeDirectories.h"
#include "tests/foundation/support/UiTesting.h"
#include "tests/foundation/threads/ThreadTestSupport.h"
#include "tests/model/selection/AliasTesting.h"
#include "tests/views/ViewTesting.h"
#include "tests/views/import/SilentServers.h"

namespace {

class TTestResolveWizard final : public TwizResolveGroups {
 public:
  using TwizResolveGroups::AfterExecute;
  using TwizResolveGroups::BeforeExecute;
  using TwizResolveGroups::TwizResolveGroups;
};

std::string ResolvePageNow(const TwizResolveGroups& wizard) {
  return wizard.Current() ? wizard.Current()->objectName().toStdString() : "";
}

// The fake directory, slowed down per entry when asked, so that Stop can
// reach a reading under way.
class TSlowDirectory : public TFakeDirectory {
 public:
  std::chrono::milliseconds pause{0};
  void ReadGroups(const TDirectoryVisitor& visit) override {
    TFakeDirectory::ReadGroups([&](TDirectoryEntry& row) {
      std::this_thread::sleep_for(pause);
      return visit(row);
    });
  }
};

TSlowDirectory WizardDirectory() {
  TSlowDirectory directory;
  directory.users = {TFakeDirectory::User("Ann Smith", "ann", {"ann@example.test"}),
                     TFakeDirectory::User("Bob Jones", "bob"), TFakeDirectory::User("Cy Young", "cy")};
  directory.groups = {TFakeDirectory::Group("Sales", {"Ann Smith", "Bob Jones"}),
                      TFakeDirectory::Group("Support", {"Cy Young"})};
  return directory;
}

// What the wizard's source maker shares with the test. The maker runs on
// the reading's thread, and a wizard closed while its reading waits (on DNS
// or on a server) leaves that thread to end alone, maybe after the test:
// the maker owns a share of this and borrows nothing from the fixture.
struct TWizardSources {
  std::mutex lock;
  TSlowDirectory directory = WizardDirectory();
  std::vector<std::string> servers;
};

struct ResolveWizardFixture {
  explicit ResolveWizardFixture(int32_t mode) {
    catalogue = MakeRef<TCatalogue>();
    for (const char* name : {"Full Names", "Departments"}) {
      static_cast<TGroupAliases*>(catalogue->ForceGroupPlain(name))->Drilldowns().Add("Users");
    }
    catalogue->ForceGroupPlain("Sitenames");
    wizard = CreateInitialised<TTestResolveWizard>();
    wizard->Catalogue = catalogue.get();
    wizard->Mode = mode;
    wizard->SourceFor = [shared = sources](const std::string& server) -> std::unique_ptr<TDirectorySource> {
      std::lock_guard<std::mutex> hold(shared->lock);
      shared->servers.push_back(server);
      return std::make_unique<TSlowDirectory>(shared->directory);
    };
    wizard->DomainController = [] { return std::string("dc1.example.test"); };
    wizard->LogonDomain = [] { return std::string("EXAMPLE"); };
    wizard->SharedFilesUpdating = [this](bool updating) { context.guard += updating ? 1 : -1; };
    wizard->resize(TVorWizard::HostSize());
  }
  void Begin() {
    wizard->BeforeExecute();
    wizard->show();
    wizard->Start();
  }
  // The logon domain and the controller are looked up on a worker; the
  // pages show them once it has answered.
  void WaitForLookUp() {
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return wizard->lblPrimaryServer->text() != QStringLiteral("(looking up...)"); }, 5000));
  }
  void WaitForReading() {
    // The reading starts from a zero timer.
    QCoreApplication::processEvents();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !wizard->Reading() && !wizard->GetBusy(); }, 5000));
  }
  // The servers the readings asked for, in order.
  std::vector<std::string> Servers() {
    std::lock_guard<std::mutex> hold(sources->lock);
    return sources->servers;
  }
  void Shot(const char* name) {
    EXPECT_FALSE(view_testing::SaveScreenshot(*wizard, "users", name, TVorWizard::HostSize()).empty());
    EXPECT_EQ(view_testing::UnnamedControls(*wizard->Current()), std::vector<std::string>{}) << name;
  }

  support_testing::TRecordingUiServices ui;
  TGuardedContext context;
  TRef<TCatalogue> catalogue;
  std::shared_ptr<TWizardSources> sources = std::make_shared<TWizardSources>();
  // Changed before a reading starts.
  TSlowDirectory& directory = sources->directory;
  TLifePtr<TTestResolveWizard> wizard;
};

TEST(WizardResolveGroups, ImportsChosenGroupsNowThroughEveryPage) {
  TLocaleScope locale{TLocale{}};
  view_testing::UseScreenshotFont();
  ResolveWizardFixture f(0);
  f.wizard->Kind = "Departments";
  f.Begin();
  f.WaitForLookUp();
  TTestResolveWizard& w = *f.wizard;
  EXPECT_EQ(ResolvePageNow(w), "pgFirst");
  f.Shot("ResolveFirst");
  w.Next();
  ASSERT_EQ(ResolvePageNow(w), "pgSetup");
  EXPECT_TRUE(w.rbGroups->isChecked());
  EXPECT_EQ(w.edtIncludeDomain->text().toStdString(), "EXAMPLE\\");
  f.Shot("ResolveSetup");
  w.Next();
  ASSERT_EQ(ResolvePageNow(w), "pgServer");
  EXPECT_EQ(w.lblPrimaryServer->text().toStdString(), "(dc1.example.test)");
  // Typing a server: the edit takes the focus; backslashes are dropped.
  w.rbServerManual->setFocus();
  QTest::keyClick(w.rbServerManual, Qt::Key_Space);
  EXPECT_TRUE(w.edtServer->isEnabled());
  QTest::keyClicks(w.edtServer, QStringLiteral("\\\\dc2"));
  f.Shot("ResolveServer");
  w.Next();
  ASSERT_EQ(ResolvePageNow(w), "pgGroups");
  f.WaitForReading();
  EXPECT_EQ(f.Servers(), std::vector<std::string>{"dc2"});
  ASSERT_EQ(w.lstGroups->count(), 2);
  EXPECT_EQ(w.lblGroupsProgress->text().toStdString(), "Loaded 2 groups.");
  EXPECT_FALSE(w.btnNext->isEnabled());
  // A click on the row toggles it like its box.
  QListWidgetItem* sales = w.lstGroups->item(0);
  QTest::mouseClick(w.lstGroups->viewport(), Qt::LeftButton, {},
                    w.lstGroups->visualItemRect(sales).center() + QPoint(40, 0));
  EXPECT_EQ(sales->checkState(), Qt::Checked);
  EXPECT_TRUE(w.btnNext->isEnabled());
  // Read again: the chosen group stays chosen.
  QTest::mouseClick(w.btnGroupsResolve, Qt::LeftButton);
  f.WaitForReading();
  ASSERT_EQ(w.lstGroups->count(), 2);
  EXPECT_EQ(w.lstGroups->item(0)->checkState(), Qt::Checked);
  f.Shot("ResolveGroups");
  w.Next();
  ASSERT_EQ(ResolvePageNow(w), "pgUsers");
  f.WaitForReading();
  // Only the chosen group's members.
  ASSERT_EQ(w.lstUsers->count(), 2);
  EXPECT_EQ(w.pgUsers->Subtitle(), "Select the users that you wish to use in your departments.");
  QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("btnUsersAll")), Qt::LeftButton);
  f.Shot("ResolveUsers");
  w.Next();
  ASSERT_EQ(ResolvePageNow(w), "pgSummary");
  EXPECT_EQ(w.memSummary->toPlainText().toStdString(),
            "Import these users:\n  Ann Smith, Bob Jones\n\nFrom these groups:\n  Sales");
  f.Shot("ResolveSummary");
  // The page as it shows before its import begins: the import is started
  // here rather than by the page's timer.
  const TVorPageEvent start_import = w.pgRunImport->OnEnter;
  w.pgRunImport->OnEnter = nullptr;
  w.Next();
  ASSERT_EQ(ResolvePageNow(w), "pgRunImport");
  EXPECT_FALSE(w.btnBack->isEnabled());
  EXPECT_EQ(w.lblImportStatus->text().toStdString(), "Please wait...");
  f.Shot("ResolveRunImport");
  w.pgRunImport->OnEnter = start_import;
  w.RunImport();
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.Current() == w.pgLast; }, 5000));
  EXPECT_EQ(w.lblLastSummary->text().toStdString(), "Resolve <b>1</b> group into <b>Departments.</b>");
  EXPECT_FALSE(w.btnBack->isEnabled());
  f.Shot("ResolveLast");
  EXPECT_EQ(f.context.guard, 0);
  EXPECT_EQ(AliasLines(*f.catalogue->FindGroup("Departments")),
            "Sales: EXAMPLE\\ann, ann@example.test, EXAMPLE\\bob\n");
}

TEST(WizardResolveGroups, ImportsUserNamesNowWithoutReadingGroups) {
  TLocaleScope locale{TLocale{}};
  ResolveWizardFixture f(0);
  f.wizard->Kind = "Full Names";
  f.Begin();
  f.WaitForLookUp();
  TTestResolveWizard& w = *f.wizard;
  w.Next();
  EXPECT_TRUE(w.rbUsers->isChecked());
  w.Next();
  w.Next();
  ASSERT_EQ(ResolvePageNow(w), "pgUsers");
  f.WaitForReading();
  EXPECT_EQ(w.pgUsers->Subtitle(), "Select the users that you wish to import.");
  // With no group read, every user is listed.
  ASSERT_EQ(w.lstUsers->count(), 3);
  EXPECT_FALSE(w.btnNext->isEnabled());
  QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("btnUsersAll")), Qt::LeftButton);
  QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("btnUsersInvert")), Qt::LeftButton);
  EXPECT_FALSE(w.btnNext->isEnabled());
  QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("btnUsersAll")), Qt::LeftButton);
  w.Next();
  EXPECT_EQ(w.memSummary->toPlainText().toStdString(),
            "Import these users:\n  Ann Smith, Bob Jones, Cy Young");
  w.Next();
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.Current() == w.pgLast; }, 5000));
  EXPECT_EQ(w.lblImportStatus->text().toStdString(), "Done.");
  EXPECT_EQ(w.lblLastSummary->text().toStdString(), "Resolve <b>3</b> users into <b>Full Names.</b>");
  EXPECT_EQ(AliasLines(*f.catalogue->FindGroup("Full Names")),
            "Ann Smith: EXAMPLE\\ann, ann@example.test\nBob Jones: EXAMPLE\\bob\nCy Young: EXAMPLE\\cy\n");
  EXPECT_EQ(f.Servers(), std::vector<std::string>{"dc1.example.test"});
}

// The look-up may answer at once, while the wizard still loads its
// controls (held here where the kind is chosen): its domain still becomes
// the prefix.
TEST(WizardResolveGroups, ALookUpThatAnswersAtOnceSetsThePrefix) {
  ResolveWizardFixture f(0);
  f.wizard->Kind = "Full Names";
  TTestResolveWizard& w = *f.wizard;
  QObject::connect(w.cboAliases, &QComboBox::currentIndexChanged, &w, [&w] {
    if (w.lblPrimaryServer->text() != QStringLiteral("(looking up...)")) return;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (w.Server().empty() && std::chrono::steady_clock::now() < limit) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(w.Server(), "dc1.example.test");
  });
  f.Begin();
  f.WaitForLookUp();
  EXPECT_EQ(w.lblPrimaryServer->text().toStdString(), "(dc1.example.test)");
  EXPECT_EQ(w.edtIncludeDomain->text().toStdString(), "EXAMPLE\\");
}

TEST(WizardResolveGroups, StopEndsAReadingUnderWay) {
  ResolveWizardFixture f(0);
  for (int i = 0; i < 40; ++i) f.directory.groups.push_back(TFakeDirectory::Group("G" + std::to_string(i), {}));
  f.directory.pause = std::chrono::milliseconds(25);
  f.Begin();
  TTestResolveWizard& w = *f.wizard;
  w.Next();
  w.cbxFilterGroups->setChecked(true);
  w.Next();
  w.Next();
  ASSERT_EQ(ResolvePageNow(w), "pgGroups");
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.btnGroupsStop->isEnabled(); }, 2000));
  EXPECT_FALSE(w.btnNext->isEnabled());
  EXPECT_FALSE(w.lstGroups->isEnabled());
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.lblGroupsProgress->text().startsWith(QStringLiteral("Loaded 1 groups; current group:")) ||
                                           w.lblGroupsProgress->text().startsWith(QStringLiteral("Loaded 2")); }, 2000));
  QTest::mouseClick(w.btnGroupsStop, Qt::LeftButton);
  f.WaitForReading();
  EXPECT_TRUE(w.StopRequested);
  EXPECT_LT(w.lstGroups->count(), 42);
  EXPECT_TRUE(w.lstGroups->isEnabled());
  EXPECT_TRUE(w.btnGroupsResolve->isEnabled());
}

TEST(WizardResolveGroups, CancelInItsWindowStopsTheReadingAndWritesNothing) {
  ResolveWizardFixture f(0);
  for (int i = 0; i < 40; ++i) f.directory.groups.push_back(TFakeDirectory::Group("G" + std::to_string(i), {}));
  f.directory.pause = std::chrono::milliseconds(25);
  f.wizard->Kind = "Departments";
  TTestResolveWizard& w = *f.wizard;
  PushModalScript([&](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Import Windows Users Wizard");
    w.Next();
    w.Next();
    w.Next();
    EXPECT_EQ(ResolvePageNow(w), "pgGroups");
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.Reading(); }, 2000));
    QTest::mouseClick(w.btnCancel, Qt::LeftButton);
  });
  EXPECT_FALSE(w.Execute());
  EXPECT_TRUE(w.StopRequested);
  EXPECT_EQ(f.catalogue->FindGroup("Departments")->GetCount(), 0);
}

// The window closes while its reading still waits on DNS for the
// controller; the reading goes on alone and makes its source once DNS
// answers, after the wizard and everything its opener made are gone.
TEST(WizardResolveGroups, AReadingLeftByTheCloseMakesItsSourceAlone) {
  // Shared with the reading's thread, which outlives the block.
  auto dns_answers = std::make_shared<thread_test::Event>();
  auto source_made = std::make_shared<thread_test::Event>();
  {
    ResolveWizardFixture f(0);
    f.wizard->Kind = "Departments";
    f.wizard->DomainController = [dns_answers] {
      dns_answers->Wait();
      return std::string("dc1.example.test");
    };
    f.wizard->SourceFor = [source_made, make = f.wizard->SourceFor](const std::string& server) {
      std::unique_ptr<TDirectorySource> source = make(server);
      source_made->Set();
      return source;
    };
    f.Begin();
    TTestResolveWizard& w = *f.wizard;
    for (int i = 0; i < 3; ++i) w.Next();
    EXPECT_EQ(ResolvePageNow(w), "pgGroups");
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.Reading(); }, 2000));
    w.Cancel();
  }
  dns_answers->Set();
  EXPECT_TRUE(QTest::qWaitFor([&] { return source_made->IsSet(); }, 10000));
}

// Neither slow DNS nor a directory server that never answers holds the
// window: the domain and its controller are asked on a worker when the
// wizard opens and when a reading starts, and closing the wizard abandons
// a reading that waits on the server instead of waiting for it.
TEST(WizardResolveGroups, ASilentServerHoldsNeitherTheOpeningNorTheClose) {
  using std::chrono::steady_clock;
  import_testing::TSilentServer silent;
  ASSERT_TRUE(silent.Ready());
  const std::string address = silent.Address();
  constexpr auto kSlowDns = std::chrono::seconds(3);
  ResolveWizardFixture f(0);
  f.wizard->Kind = "Departments";
  f.wizard->LogonDomain = [kSlowDns] {
    std::this_thread::sleep_for(kSlowDns);
    return std::string("EXAMPLE");
  };
  f.wizard->DomainController = [address, kSlowDns] {
    std::this_thread::sleep_for(kSlowDns);
    return address;
  };
  f.wizard->SourceFor = [](const std::string& server) -> std::unique_ptr<TDirectorySource> {
    return std::make_unique<TLdapDirectorySource>(server, std::string());
  };
  TTestResolveWizard& w = *f.wizard;
  const auto opening = steady_clock::now();
  f.Begin();
  w.Next();
  w.Next();
  ASSERT_EQ(ResolvePageNow(w), "pgServer");
  EXPECT_LT(steady_clock::now() - opening, kSlowDns) << "the opening waited for DNS";
  EXPECT_EQ(w.lblPrimaryServer->text().toStdString(), "(looking up...)");
  const auto reading = steady_clock::now();
  w.Next();
  ASSERT_EQ(ResolvePageNow(w), "pgGroups");
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.Reading(); }, 10000));
  EXPECT_LT(steady_clock::now() - reading, kSlowDns) << "the reading asked DNS on this thread";
  // The answers come; the reading then waits on the server.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return w.lblPrimaryServer->text().toStdString() == "(" + address + ")"; }, 20000));
  EXPECT_EQ(w.edtIncludeDomain->text().toStdString(), "EXAMPLE\\");
  QTest::qWait(1500);
  EXPECT_TRUE(w.Reading());
  const auto closing = steady_clock::now();
  w.Cancel();
  f.wizard.reset();
  EXPECT_LT(steady_clock::now() - closing, std::chrono::seconds(5))
      << "the close waited for the reading";
}

TEST(WizardResolveGroups, DefinesAndEditsATaskItemWithoutReadingUsers) {
  auto item = MakeRef<TTaskImportUser>();
  {
    ResolveWizardFixture f(1);
    f.wizard->Item = item.get();
    f.Begin();
    f.WaitForLookUp();
    TTestResolveWizard& w = *f.wizard;
    w.Next();
    ASSERT_EQ(ResolvePageNow(w), "pgAliases");
    // The kinds of the user fields, the last one chosen.
    EXPECT_EQ(w.cboAliases->count(), 2);
    EXPECT_EQ(w.cboAliases->currentText().toStdString(), "Departments");
    w.cboAliases->setCurrentIndex(0);
    f.Shot("ResolveAliases");
    w.Next();
    w.rbUsers->setChecked(true);
    w.chkIncludeDomain->setChecked(false);
    w.Next();
    w.Next();
    // Names without a group filter: nothing to read for a task item.
    EXPECT_EQ(ResolvePageNow(w), "pgLast");
    EXPECT_TRUE(f.Servers().empty());
    EXPECT_EQ(w.pgLast->Text(), "");
    w.AfterExecute();
    EXPECT_EQ(item->Alias, "Full Names");
    EXPECT_FALSE(item->ImportGroups);
    EXPECT_FALSE(item->IncludeDomain);
    EXPECT_TRUE(item->UseDC);
    EXPECT_EQ(item->Server, "dc1.example.test");
  }
  item->ImportGroups = true;
  item->UseDC = false;
  item->Server = "dc9";
  item->Domain = "CORP\\";
  item->Groups().Add("Support");
  ResolveWizardFixture f(2);
  f.wizard->Item = item.get();
  f.Begin();
  TTestResolveWizard& w = *f.wizard;
  EXPECT_TRUE(w.rbGroups->isChecked());
  EXPECT_TRUE(w.rbServerManual->isChecked());
  EXPECT_EQ(w.edtServer->text().toStdString(), "dc9");
  EXPECT_EQ(w.edtIncludeDomain->text().toStdString(), "CORP\\");
  for (int i = 0; i < 4; ++i) w.Next();
  ASSERT_EQ(ResolvePageNow(w), "pgGroups");
  f.WaitForReading();
  // The item's group is chosen; Next needs no choice for a task item.
  ASSERT_EQ(w.lstGroups->count(), 2);
  EXPECT_EQ(w.lstGroups->item(1)->checkState(), Qt::Checked);
  EXPECT_TRUE(w.btnNext->isEnabled());
  w.Next();
  EXPECT_EQ(ResolvePageNow(w), "pgLast");
  w.Back();
  EXPECT_EQ(ResolvePageNow(w), "pgGroups");
}

TEST(WizardResolveGroups, TheKeyboardReachesTheSetupChoices) {
  ResolveWizardFixture f(0);
  f.Begin();
  f.wizard->Next();
  const std::vector<std::string> order = view_testing::TabOrder(*f.wizard->rbUsers);
  for (const char* name : {"chkIncludeDomain", "edtIncludeDomain", "cbxFilterGroups", "QPushButton"}) {
    EXPECT_NE(std::find(order.begin(), order.end(), name), order.end())
        << name << " not in " << testing::PrintToString(order);
  }
}

}  // namespace
