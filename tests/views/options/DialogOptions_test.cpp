/*
 * Works the options dialog as a user would, by clicks, keys and typed text, and checks what
 * reaches the settings on OK and what stays put on Cancel. A test builds the dialog with NewDialog
 * and mostly hands Run a script, which is queued before Execute opens the dialog and has to close
 * it again. A dialog opened from within needs its own script pushed before the click that opens
 * it. The fixture's settings are shared by the dialogs of one test, so what one saves the next
 * loads.
 */
#include "views/options/DialogOptions.h"

#include <filesystem>
#include <fstream>
#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTest>
#include <gtest/gtest.h>

#include "app/Settings.h"
#include "controls/QelView.h"
#include "foundation/collections/AdvStringMatches.h"
#include "foundation/support/AdvStrings.h"
#include "foundation/support/Locales.h"
#include "foundation/widgets/ModalRunners.h"
#include "foundation/widgets/QtStrings.h"
#include "model/selection/Metrics.h"
#include "reports/charts/ChartSettings.h"
#include "reports/tasks/DrilldownModules.h"
#include "reports/tasks/EmailSettings.h"
#include "reports/tasks/Paths.h"
#include "tests/app/SettingsFixture.h"
#include "tests/foundation/support/UiTesting.h"
#include "tests/views/ViewTesting.h"
#include "views/options/DialogDefaultSort.h"
#include "views/options/FrameAppearance.h"
#include "views/options/FrameEmail.h"
#include "views/options/FrameTemplateOptions.h"

namespace {

namespace fs = std::filesystem;

// Declaration order matters here: members are built top down and destroyed bottom up. The locale
// is therefore pinned before the settings exist, and the environment the settings point to
// outlives them.
class DialogOptionsTest : public ::testing::Test {
 protected:
  DialogOptionsTest() : locale_(PinnedLocale()) {
    view_testing::UseScreenshotFont();
    // The process id keeps test processes running side by side out of each other's folder.
    folder_ = fs::temp_directory_path() / ("options-test-" + std::to_string(::getpid()));
    fs::create_directories(folder_ / "Styles");
    // Two style sheets and one file that must not be listed, so the style drop-down ends up with
    // two entries.
    for (const char* style : {"Tallador.css", "Plain.css", "notes.txt"}) {
      std::ofstream(folder_ / "Styles" / style) << "body {}\n";
    }
    settings_->SetEnvironment(&environment_);
    settings_->SetDefaults();
    settings_->ProgramPaths().SetMatch("Styles", (folder_ / "Styles").string() + "/");
    settings_->Paths().SetMatch("Reports", "/home/user/Documents/Reports/");
    settings_->Paths().SetMatch("Loaders", "/opt/tallador/bin/");
    settings_->Paths().SetMatch("Logs", "/var/log/proxy/");
    drilldowns_->Reset();
  }
  ~DialogOptionsTest() override {
    // A script left over from a test that stopped early would otherwise run in the next test's
    // dialog.
    ClearModalScripts();
    // With an error code remove_all reports a failure there rather than throwing a
    // filesystem_error, which would end the program if it left a destructor.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  // Static because the constructor calls it while the members are still being built. The fixed
  // time format makes a session threshold read "00:02:00" on any machine.
  static TLocale PinnedLocale() {
    TLocale locale;
    locale.long_time_format = "hh:nn:ss";
    return locale;
  }

  // The settings, drilldowns and product names go in before RunInitialise, so the dialog has them
  // when it sets itself up. The caller owns the dialog, and as a local of the test it is gone
  // before the settings it was handed.
  TLifePtr<TdlgOptions> NewDialog() {
    TLifePtr<TdlgOptions> dialog(new TdlgOptions());
    dialog->SetSettings(settings_.get());
    dialog->SetDrilldowns(&drilldowns_->Drilldowns(), nullptr);
    dialog->SetProductNames("Vorlex Tallador", "Vorlex Tallador Ambertin 4.3");
    dialog->RunInitialise();
    return dialog;
  }

  // Shows the page laid out, so that clicks land on its controls.
  static void ShowPage(TdlgOptions& dialog, int page) {
    dialog.SetPageIndex(page);
    QApplication::processEvents();
  }

  // Runs the dialog with `script` working it; answers Execute's result.
  bool Run(TdlgOptions& dialog, std::function<void(TdlgOptions&)> script) {
    // Queued first because Execute does not come back until the dialog closes. The script
    // therefore has to end with OK, Cancel or Escape. Execute answers true after OK and false
    // after the other two.
    PushModalScript([&dialog, script](QDialog&) { script(dialog); });
    return dialog.Execute();
  }

  TLocaleScope locale_;
  fs::path folder_;
  TTestSettingsEnvironment environment_;
  TRef<TSettings> settings_ = MakeRef<TSettings>();
  TRef<TDrilldownModule> drilldowns_ = MakeRef<TDrilldownModule>();
  // Takes the place of message boxes and folder browsers. Tests read what was asked from boxes and
  // browse_requests, and set answer and chosen_folder before the step that asks.
  support_testing::TRecordingUiServices ui_;
};

TEST_F(DialogOptionsTest, EveryPageIsNamedReachedByKeyboardAndPictured) {
  auto dialog = NewDialog();
  // No Execute in this test, so the controls are filled and refreshed by hand before the dialog is
  // shown.
  dialog->LoadControls();
  dialog->UpdateControls();
  dialog->show();  // at its own size
  QApplication::processEvents();
  // All ten tabs in sight, "Reports" too, with no scroll arrows; the dialog
  // still fits the screen.
  const QTabBar* tabs = dialog->pcOptions->tabBar();
  for (int i = 0; i < tabs->count(); ++i) {
    EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(i))) << ToStdString(tabs->tabText(i));
  }
  for (const QToolButton* arrow : tabs->findChildren<QToolButton*>()) {
    EXPECT_FALSE(arrow->isVisible());
  }
  EXPECT_LE(dialog->frameGeometry().width(), view_testing::kDesktopScreen.width());
  // The appearance's face is one this desktop has.
  EXPECT_TRUE(QFontDatabase::families().contains(dialog->fmeAppearance->cbFont->currentText()))
      << ToStdString(dialog->fmeAppearance->cbFont->currentText());
  // One row for each page, in page order, since the loop below uses the same index for the row and
  // the page. The controls are read from this dialog, so the table has to be built after it.
  struct Page {
    const char* file;
    QWidget* first;  // a control the Tab key reaches on the page
    int32_t help;
  } pages[] = {
      {"options-general", dialog->cboSizes, 110},
      {"options-inputs", dialog->chkLimited, 111},
      {"options-summaries", dialog->chkCostSize, 115},
      {"options-sorting", dialog->hvSorting, 117},
      {"options-charts", dialog->cboChartType, 108},
      {"options-publish", dialog->edtLogo, 113},
      {"options-email", dialog->fmeEmail->rbSMTP, 109},
      {"options-locations", dialog->vewLocations, 112},
      {"options-appearance", dialog->fmeAppearance->cbFont, 107},
      {"options-reports", dialog->fmeTemplateOptions->cbxShowDrilldownParams, 120},
  };
  ASSERT_EQ(dialog->pcOptions->count(), 10);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(pages[i].file);
    dialog->SetPageIndex(i);
    // The help number is asked for both ways, from the method and from the Qt property, and both
    // have to follow the page.
    EXPECT_EQ(dialog->HelpContext(), pages[i].help);
    EXPECT_EQ(dialog->property("helpContext").toInt(), pages[i].help);
    EXPECT_EQ(view_testing::UnnamedControls(*dialog), std::vector<std::string>{});
    // The walk has to meet the page's own control and OK as well, so that a page can be filled in
    // and accepted without the mouse.
    const std::vector<std::string> order = view_testing::TabOrder(*dialog->pcOptions);
    EXPECT_NE(std::find(order.begin(), order.end(), ToStdString(pages[i].first->objectName())),
              order.end());
    EXPECT_NE(std::find(order.begin(), order.end(), "btnOk"), order.end());
    EXPECT_FALSE(
        view_testing::SaveScreenshot(*dialog, "options", pages[i].file, QSize()).empty());
  }
  // Each default sort shows its summary's picture, the folders none.
  ASSERT_EQ(dialog->hvSorting->ItemCount(), 2);
  EXPECT_EQ(dialog->hvSorting->GetItem(0).Image,
            drilldowns_->Drilldowns().GetByName("Sites")->ImageIndex());
  EXPECT_EQ(dialog->vewLocations->GetItem(0).Image, -1);
  // The styles are the ".css" files of the styles folder, by name.
  EXPECT_EQ(dialog->cboStyle->count(), 2);
  // Listed by name, so Plain.css comes first although Tallador.css is the style in use; notes.txt
  // is left out.
  EXPECT_EQ(dialog->cboStyle->itemText(0), QStringLiteral("Plain.css"));
  EXPECT_EQ(dialog->cboStyle->currentText(), QStringLiteral("Tallador.css"));
  EXPECT_EQ(dialog->cbxCheckForUpdatesOnStartup->text(),
            QStringLiteral("Check the Web for Product &Updates each time Vorlex Tallador starts"));
  // The new template's name belongs to the report wizard, never to the options.
  dialog->SetPageIndex(9);
  QTest::keyClick(dialog->fmeTemplateOptions->rbSaveToNew, Qt::Key_Space);
  EXPECT_FALSE(dialog->fmeTemplateOptions->edtNewName->isVisible());
  EXPECT_FALSE(dialog->fmeTemplateOptions->lblNewName->isVisible());
}

TEST_F(DialogOptionsTest, OkShowsTheFirstProblemOnItsPageAndStaysOpen) {
  auto dialog = NewDialog();
  std::vector<std::string> focused;
  std::vector<int> pages;
  const bool ok = Run(*dialog, [&](TdlgOptions& d) {
    // Three mistakes are planted at once: limit 0 on page 1, time cost 0 and a session threshold
    // that is no time on page 2. OK reports one at a time, so three rounds each mend one and the
    // fourth closes the dialog.
    d.chkLimited->setChecked(true);
    d.edtLimit->setText(QStringLiteral("0"));
    d.chkCostTime->setChecked(true);
    d.edtCostTime->setText(QStringLiteral("0"));
    d.cboSessions->setEditText(QStringLiteral("soon"));
    for (int attempt = 0; attempt < 4; ++attempt) {
      // Going back to page 0 each time proves that OK itself turned to the page with the problem.
      d.SetPageIndex(0);
      QTest::mouseClick(d.btnOk, Qt::LeftButton);
      if (!d.isVisible()) return;
      pages.push_back(d.PageIndex());
      focused.push_back(d.focusWidget() ? ToStdString(d.focusWidget()->objectName()) : "");
      // Mend the problem shown, then try again.
      if (attempt == 0) d.edtLimit->setText(QStringLiteral("7"));
      if (attempt == 1) d.edtCostTime->setText(QStringLiteral("1.5"));
      if (attempt == 2) d.cboSessions->setEditText(QStringLiteral("00:02:00"));
    }
  });
  EXPECT_TRUE(ok);
  ASSERT_EQ(ui_.boxes.size(), 3u);
  EXPECT_EQ(ui_.boxes[0].message, "The number of import issues entered is invalid.");
  EXPECT_EQ(ui_.boxes[1].message, "The cost by browsing time entered is invalid.");
  EXPECT_EQ(ui_.boxes[2].message, "The session threshold entered is invalid.");
  EXPECT_EQ(ui_.boxes[0].kind, TMsgDlgType::Information);
  EXPECT_EQ(pages, (std::vector<int>{1, 2, 2}));
  EXPECT_EQ(focused, (std::vector<std::string>{"edtLimit", "edtCostTime", "cboSessions"}));
  EXPECT_EQ(settings_->Limit, 7);
  // Two minutes in milliseconds: 2 * 60 * 1000.
  EXPECT_EQ(settings_->Sessions, 120000);
  EXPECT_DOUBLE_EQ(settings_->Metrics().CostTime().Multiplier, 1.5);
}

TEST_F(DialogOptionsTest, AnUntickedLimitSavesZeroAndReopensAsFiveGreyed) {
  {
    // The block destroys the first dialog before the second is built, so the second can only know
    // the limit from the settings.
    auto dialog = NewDialog();
    EXPECT_TRUE(Run(*dialog, [](TdlgOptions& d) {
      ShowPage(d, 1);
      EXPECT_TRUE(d.edtLimit->isEnabled());
      QTest::mouseClick(d.chkLimited, Qt::LeftButton);
      EXPECT_FALSE(d.edtLimit->isEnabled());
      // Changing only the port to a non-number saves 25.
      d.fmeEmail->rbSMTP->setChecked(true);
      d.fmeEmail->edtPort->setText(QStringLiteral("mail"));
      // 30 is no entry of the drop-down; the number alone is saved, and the next dialog shows it
      // as "30".
      d.cboKeep->setEditText(QStringLiteral("Show 30"));
      QTest::mouseClick(d.btnOk, Qt::LeftButton);
    }));
  }
  EXPECT_EQ(settings_->Limit, 0);
  EXPECT_EQ(settings_->Emails().Port, 25);
  EXPECT_EQ(settings_->Charts().Keep, 30);
  auto dialog = NewDialog();
  EXPECT_FALSE(Run(*dialog, [](TdlgOptions& d) {
    EXPECT_FALSE(d.chkLimited->isChecked());
    EXPECT_EQ(d.edtLimit->text(), QStringLiteral("5"));
    EXPECT_FALSE(d.edtLimit->isEnabled());
    // A disabled box is filled with the button colour of the active palette, which is what makes
    // it look greyed.
    EXPECT_EQ(d.edtLimit->palette().color(QPalette::Base),
              QApplication::palette(d.edtLimit).color(QPalette::Active, QPalette::Button));
    EXPECT_EQ(d.cboKeep->currentText(), QStringLiteral("30"));
    QTest::keyClick(&d, Qt::Key_Escape);
  }));
  EXPECT_TRUE(ui_.boxes.empty());  // nothing but the limit and port changed: no restart warning
}

TEST_F(DialogOptionsTest, CancelLeavesTheSettingsFoldersAndSortsAsTheyWere) {
  // One known sort, so that a single delete empties the dialog's list.
  settings_->SummarySort().Clear();
  settings_->SummarySort().Add("Users", "Hits");
  const std::string company = settings_->Company;
  const std::string reports = settings_->Paths().GetMatch("Reports");
  ui_.chosen_folder = "/srv/reports";
  ui_.answer = TModalResult::Yes;
  auto dialog = NewDialog();
  EXPECT_FALSE(Run(*dialog, [](TdlgOptions& d) {
    d.edtCompany->setText(QStringLiteral("Other Ltd"));
    ShowPage(d, 7);
    // Rows stand in the order of Paths(), so a key's index there is also its row.
    d.vewLocations->SetItemIndex(d.Paths().IndexByKey("Reports"));
    d.mnuModifyLocationClick();
    ShowPage(d, 3);
    d.hvSorting->SetItemIndex(0);
    QTest::mouseClick(d.btnDeleteSort, Qt::LeftButton);
    // The dialog's own lists have changed by now; without these two checks Cancel could pass
    // merely because nothing was edited. The browser's folder came without a trailing slash and
    // gains one.
    EXPECT_EQ(d.Sorts().Count(), 0);
    EXPECT_EQ(d.Paths().GetMatch("Reports"), "/srv/reports/");
    QTest::mouseClick(d.btnCancel, Qt::LeftButton);
  }));
  EXPECT_EQ(settings_->Company, company);
  EXPECT_EQ(settings_->Paths().GetMatch("Reports"), reports);
  ASSERT_EQ(settings_->SummarySort().Count(), 1);
  EXPECT_EQ(settings_->SummarySort().GetMatch("Users"), "Hits");
}

TEST_F(DialogOptionsTest, LocationsSortByTheClickedColumnAndModifyUserFoldersOnly) {
  auto dialog = NewDialog();
  EXPECT_TRUE(Run(*dialog, [this](TdlgOptions& d) {
    ShowPage(d, 7);
    TPaths& paths = d.Paths();
    // Column 1 holds the folder and column 0 the name. A click reorders the dialog's paths
    // themselves, so a row index found earlier is stale afterwards and is looked up again by key.
    d.vewLocationsColumnClick(1);
    for (int32_t i = 1; i < paths.Count(); ++i) {
      EXPECT_LE(StringCompareInsensitive(paths.GetValue(i - 1), paths.GetValue(i)), 0);
    }
    d.vewLocationsColumnClick(0);
    for (int32_t i = 1; i < paths.Count(); ++i) {
      EXPECT_LE(StringCompareInsensitive(paths.GetKey(i - 1), paths.GetKey(i)), 0);
    }
    // The program's own folder is shown, not changed: no browser opens.
    d.vewLocations->SetItemIndex(paths.IndexByKey("Loaders"));
    d.vewLocations->setFocus();
    QTest::keyClick(d.vewLocations, Qt::Key_F2);
    EXPECT_TRUE(ui_.browse_requests.empty());
    EXPECT_EQ(paths.GetMatch("Loaders"), "/opt/tallador/bin/");
    // F2 (the menu's "Modify") opens the browser on the row's folder.
    ui_.chosen_folder = "/data/logs";
    d.vewLocations->SetItemIndex(paths.IndexByKey("Logs"));
    QTest::keyClick(d.vewLocations, Qt::Key_F2);
    ASSERT_EQ(ui_.browse_requests.size(), 1u);
    EXPECT_EQ(ui_.browse_requests[0].initial_folder, "/var/log/proxy/");
    EXPECT_TRUE(ui_.browse_requests[0].may_create);
    EXPECT_TRUE(d.isEnabled());
    EXPECT_EQ(paths.GetMatch("Logs"), "/data/logs/");
    // A cancelled browse changes nothing.
    ui_.chosen_folder.clear();
    // An empty folder from the browser is how the recording services report a cancel.
    d.mnuModifyLocationClick();
    EXPECT_EQ(paths.GetMatch("Logs"), "/data/logs/");
    // A folder name from anywhere shows escaped in the list's markup.
    paths.SetMatch("Odd", "/tmp/<b>bold</b>/");
    // The path was put in behind the dialog's back, so the list has to be refreshed before its row
    // is read.
    d.UpdateControls();
    const TQelItem& item = d.vewLocations->GetItem(paths.IndexByKey("Odd"));
    EXPECT_EQ(item.Captions()->GetString(1), "/tmp/&lt;b&gt;bold&lt;/b&gt;/");
    QTest::mouseClick(d.btnOk, Qt::LeftButton);
  }));
  EXPECT_EQ(settings_->Paths().GetMatch("Logs"), "/data/logs/");
}

TEST_F(DialogOptionsTest, SortingAddsEditsAndDeletesThroughTheDefaultSortDialog) {
  settings_->SummarySort().Clear();
  auto dialog = NewDialog();
  std::vector<std::string> columns;
  EXPECT_TRUE(Run(*dialog, [&](TdlgOptions& d) {
    ShowPage(d, 3);
    // Add: the dialog opens on "Departments"; the user picks Sites.
    PushModalScript([&](QDialog& box) {
      auto& sort = static_cast<TdlgDefaultSort&>(box);
      EXPECT_EQ(sort.GetSummary(), "Departments");
      sort.SetSummary("sites");  // names ignore case
      for (int i = 0; i < sort.cbColumn->count(); ++i) {
        columns.push_back(ToStdString(sort.cbColumn->itemText(i)));
      }
      view_testing::SaveScreenshot(sort, "options", "default-sort", QSize());
      QTest::mouseClick(sort.btnOk, Qt::LeftButton);
    });
    QTest::mouseClick(d.btnAddSort, Qt::LeftButton);
    ASSERT_EQ(d.Sorts().Count(), 1);
    EXPECT_EQ(d.Sorts().GetKey(0), "Sites");
    // Without a choice by the user the first column offered is taken.
    EXPECT_EQ(d.Sorts().GetValue(0), columns.front());
    // Edit (a double click clicks it): opens on the pair, another column.
    d.hvSorting->SetItemIndex(0);
    // Edit replaces the pair for Sites with the last column, so the count stays at one.
    PushModalScript([](QDialog& box) {
      auto& sort = static_cast<TdlgDefaultSort&>(box);
      EXPECT_EQ(sort.GetSummary(), "Sites");
      sort.cbColumn->setCurrentIndex(sort.cbColumn->count() - 1);
      QTest::mouseClick(sort.btnOk, Qt::LeftButton);
    });
    d.hvSortingDblClick();
    ASSERT_EQ(d.Sorts().Count(), 1);
    EXPECT_EQ(d.Sorts().GetValue(0), columns.back());
    // Delete asks first; No keeps it.
    ui_.answer = TModalResult::No;
    QTest::mouseClick(d.btnDeleteSort, Qt::LeftButton);
    EXPECT_EQ(d.Sorts().Count(), 1);
    ASSERT_FALSE(ui_.boxes.empty());
    EXPECT_EQ(ui_.boxes.back().message, "Delete the default sort setting for Sites?");
    EXPECT_TRUE(ui_.boxes.back().buttons.Contains(TMsgDlgBtn::No));
    QTest::mouseClick(d.btnOk, Qt::LeftButton);
  }));
  // With a single column the first and last would be the same and the edit above would prove
  // nothing.
  ASSERT_GE(columns.size(), 2u);
  for (const std::string& column : columns) {
    SCOPED_TRACE(column);
    EXPECT_EQ(column.find('%'), std::string::npos);
    EXPECT_EQ(column.find('('), std::string::npos);
  }
  EXPECT_EQ(settings_->SummarySort().GetMatch("Sites"), columns.back());
}

TEST_F(DialogOptionsTest, OnlyAChangedFontOrColourWarnsOfARestart) {
  // Each change runs on fresh defaults and ends with OK. Company text is no reason for a warning,
  // nor is a colour dialog that was cancelled; Reset counts as a change even though the settings
  // were at their defaults.
  struct Case {
    const char* name;
    std::function<void(TdlgOptions&)> change;
    bool warns;
  } cases[] = {
      {"nothing", [](TdlgOptions&) {}, false},
      {"the company", [](TdlgOptions& d) { d.edtCompany->setText(QStringLiteral("Acme")); }, false},
      {"reset",
       [](TdlgOptions& d) { QTest::mouseClick(d.fmeAppearance->btnResetColors, Qt::LeftButton); },
       true},
      {"a font chosen by keyboard",
       [](TdlgOptions& d) {
         ShowPage(d, 8);
         d.fmeAppearance->cbFont->setFocus();
         QTest::keyClick(d.fmeAppearance->cbFont, Qt::Key_Down);
       },
       true},
      {"a colour row by Enter",
       [](TdlgOptions& d) {
         ShowPage(d, 8);
         PushModalScript([](QDialog& box) {
           static_cast<QColorDialog&>(box).setCurrentColor(QColor(10, 20, 30));
           box.accept();
         });
         d.fmeAppearance->lvColours->setCurrentRow(1);
         QTest::keyClick(d.fmeAppearance->lvColours, Qt::Key_Return);
         EXPECT_TRUE(d.isVisible());  // Enter chose the colour, not OK
         // Blue sits in the high byte: red 10 is 0x0A, green 20 is 0x14 and blue 30 is 0x1E, which
         // gives 0x1E140A.
         EXPECT_EQ(d.fmeAppearance->Values().Colour(TAppearanceColour::Dark), 0x1E140Au);
       },
       true},
      {"a cancelled colour dialog",
       [](TdlgOptions& d) {
         PushModalScript([](QDialog& box) { box.reject(); });
         QTest::mouseClick(d.fmeAppearance->btnAuto, Qt::LeftButton);
       },
       false},
      {"auto",
       [](TdlgOptions& d) {
         ShowPage(d, 8);
         PushModalScript([](QDialog& box) {
           static_cast<QColorDialog&>(box).setCurrentColor(QColor(0xC0, 0x80, 0x20));
           box.accept();
         });
         QTest::mouseClick(d.fmeAppearance->btnAuto, Qt::LeftButton);
         view_testing::SaveScreenshot(d, "options", "options-appearance-auto", QSize());
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The boxes and the settings are shared by the cases, so both are cleared of what the case
    // before left.
    ui_.boxes.clear();
    settings_->SetDefaults();
    auto dialog = NewDialog();
    EXPECT_TRUE(Run(*dialog, [&c](TdlgOptions& d) {
      c.change(d);
      QTest::mouseClick(d.btnOk, Qt::LeftButton);
    }));
    if (c.warns) {
      ASSERT_EQ(ui_.boxes.size(), 1u);
      EXPECT_EQ(ui_.boxes[0].message,
                "You will need to restart Vorlex Tallador Ambertin 4.3 to apply your new font "
                "and color settings.");
      EXPECT_EQ(ui_.boxes[0].kind, TMsgDlgType::Warning);
    } else {
      EXPECT_TRUE(ui_.boxes.empty());
    }
  }
  // No case follows to reset the settings, so the picked 0xC0, 0x80, 0x20 is still there, blue
  // first.
  EXPECT_EQ(settings_->ColourNormal, 0x2080C0u);  // the last warned case: Auto
}

TEST_F(DialogOptionsTest, TheMailPageEnablesByTransportAndMasksThePassword) {
  settings_->Emails().Password = "s3cret";
  auto dialog = NewDialog();
  EXPECT_TRUE(Run(*dialog, [](TdlgOptions& d) {
    TfmeEmail& mail = *d.fmeEmail;
    ShowPage(d, 6);
    EXPECT_EQ(mail.edtPassword->echoMode(), QLineEdit::Password);
    QTest::keyClick(mail.rbSMTP, Qt::Key_Space);  // by keyboard
    EXPECT_TRUE(mail.edtServer->isEnabled());
    EXPECT_FALSE(mail.chkActive->isEnabled());
    EXPECT_FALSE(mail.edtPassword->isEnabled());
    QTest::keyClick(mail.rbMAPI, Qt::Key_Space);
    EXPECT_FALSE(mail.edtServer->isEnabled());
    EXPECT_TRUE(mail.chkActive->isEnabled());
    // Ticked by code and unticked with Space, so the enabling has to follow both ways of changing
    // the box.
    mail.chkActive->setChecked(true);
    EXPECT_FALSE(mail.edtUsername->isEnabled());
    QTest::keyClick(mail.chkActive, Qt::Key_Space);
    EXPECT_TRUE(mail.edtUsername->isEnabled());
    EXPECT_TRUE(mail.edtPassword->isEnabled());
    d.edtMaxEmailSize->setText(QStringLiteral("512"));
    QTest::mouseClick(d.btnOk, Qt::LeftButton);
  }));
  // 1 is MAPI; SMTP is saved as 0. The password was masked and for a time disabled, yet comes back
  // unchanged.
  EXPECT_EQ(settings_->Emails().Transport, 1);
  EXPECT_FALSE(settings_->Emails().UseActiveSession);
  EXPECT_EQ(settings_->Emails().Password, "s3cret");
  EXPECT_EQ(settings_->MaxEmailAttachmentSize, 512 * 1024);
}

TEST_F(DialogOptionsTest, TheLogoDialogOpensInTheStylesFolderAndGivesAFullPath) {
  settings_->Logo = "Tallador.bmp";
  // Any file that exists will do as a logo here, since the test compares nothing but its path.
  const std::string logo = (folder_ / "Styles" / "Plain.css").string();
  auto dialog = NewDialog();
  EXPECT_TRUE(Run(*dialog, [&](TdlgOptions& d) {
    PushModalScript([&](QDialog& box) {
      auto& files = static_cast<QFileDialog&>(box);
      // absolutePath ends without a slash, the stored folder has one.
      EXPECT_EQ(ToStdString(files.directory().absolutePath()) + "/",
                settings_->ProgramPaths().GetMatch("Styles"));
      // The filter is widened first so that a .css file can be picked.
      files.selectNameFilter(QStringLiteral("Any file (*)"));
      files.selectFile(ToQString(logo));
      box.accept();  // the file dialog's own accept, through the base
    });
    QTest::mouseClick(d.btnLogo, Qt::LeftButton);
    QTest::mouseClick(d.btnOk, Qt::LeftButton);
  }));
  EXPECT_EQ(settings_->Logo, logo);
}

}  // namespace
