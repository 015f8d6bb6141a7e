// The export wizard walked offscreen: every page in order with its picture,
// keyboard reach and names; the format frame both ways; the refused
// document name; mail disabled for loose HTML until zipped; the missing
// folder question; Next on "Email" opening the settings while they cannot
// send; Back from the last page; and what Finish writes to the task.

#include "views/reports/ExportWizards.h"

#include <algorithm>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "controls/CheckBoxes.h"
#include "controls/LifeCycles.h"
#include "foundation/application/AdvHTMLHelps.h"
#include "foundation/widgets/HTMLLabel.h"
#include "foundation/widgets/ModalRunners.h"
#include "reports/tasks/EmailSettings.h"
#include "reports/tasks/PublishTasks.h"
#include "reports/tasks/Tasks.h"
#include "tests/foundation/support/FileTesting.h"
#include "tests/foundation/support/UiTesting.h"
#include "tests/views/ViewTesting.h"
#include "views/options/FrameEmail.h"
#include "views/reports/DocumentFrames.h"
#include "views/reports/EmailDialogs.h"

namespace {

// Drives a real wizard page by page and compares the current page, the controls and the task it
// edits. The fixture supplies a task with every target off and settings that can send; a test
// switches on what it needs, calls Make, and then either steps by hand after Begin or lets Execute
// run a queued script. Message boxes and the folder browser are answered by the recording
// services, so their replies are prepared before the step that asks. By hand, the task is written
// only when the test calls AfterExecute itself.
constexpr QSize kExportWizardSize(503, 385);

// Gives an empty string when no page is current, so a comparison fails with a readable message
// instead of following a null pointer.
std::string ExportPageName(const TwizExport& wizard) {
  return wizard.Current() ? wizard.Current()->objectName().toStdString() : "";
}

// BeforeExecute and AfterExecute are the wizard's own steps around its run.
class TOpenExportWizard : public TwizExport {
 public:
  using TwizExport::AfterExecute;
  using TwizExport::BeforeExecute;
  using TwizExport::GetSummaryText;
};

TOpenExportWizard& OpenExport(TwizExport& wizard) {
  return static_cast<TOpenExportWizard&>(wizard);
}

// The help pages asked for, instead of a viewer.
class TRecordingExportHelp : public TAdvHTMLHelp {
 public:
  // Stores a string of its own, because the text behind a string_view may be gone after the call.
  void ShowTopic(std::string_view topic) override { topics.emplace_back(topic); }
  std::vector<std::string> topics;
};

struct ExportWizardFixture {
  // With these values the road is the shortest one: first page, documents, publish, last.
  // Transport 0 with a sender passes the mail rule, so the settings dialog stays closed unless a
  // test clears the sender.
  ExportWizardFixture() {
    task->Format = 0;
    task->DocumentName = "Weekly";
    task->Prefix = true;
    task->Display().SetEnabled(false);
    task->Location().SetEnabled(false);
    task->Email().SetEnabled(false);
    settings.Transport = 0;
    settings.Server = "127.0.0.1";
    settings.Sender = "reports@example.org";
  }
  TLifePtr<TwizExport> Make(bool word_available = true) {
    TLifePtr<TwizExport> wizard(new TwizExport());
    // Comes before the task is set: which buttons a format checks depends on whether the converter
    // is there, so the frame should know that first.
    wizard->fmeDocument->SetWordAvailable(word_available);
    wizard->RunInitialise();
    // The wizard works on the fixture's task and settings through pointers, so the fixture must
    // outlive it.
    wizard->SetPublishTask(task.get());
    wizard->SetEmailSettings(&settings);
    wizard->resize(kExportWizardSize);
    return wizard;
  }
  // Does what precedes a run but enters no modal loop, so the test can call Next and Back itself.
  // The wizard has to be shown, as isVisible() is false in Qt for a child of a hidden window.
  void Begin(TwizExport& wizard) {
    OpenExport(wizard).BeforeExecute();
    wizard.show();
    wizard.Start();
  }
  TRef<TPublishTask> task = MakeRef<TPublishTask>();
  TEmailSettings settings;
  // Replies are queued in answers, and boxes and browse_requests keep what was asked, in order.
  support_testing::TRecordingUiServices ui;
};

TEST(ExportWizards, WalksEveryPageWithKeyboardAndNames) {
  ExportWizardFixture f;
  f.task->Location().SetEnabled(true);
  f.task->Email().SetEnabled(true);
  f.task->Email().Tos().Add("boss@example.org");
  // The temporary folder object ends with this statement, so the path names a folder that is no
  // longer there. That is why leaving pgLocation asks a question and a Yes is queued below.
  f.task->Location().Folder = support_testing::TTempFolder().Path();
  TLifePtr<TwizExport> w = f.Make();
  f.Begin(*w);
  EXPECT_EQ(w->GetTitle(), "Export Wizard");
  const std::vector<std::string> expected = {"pgFirst",    "pgDocuments", "pgPublish",
                                             "pgLocation", "pgEmail",     "pgLast"};
  f.ui.answers.push_back(TModalResult::Yes);  // the folder is made on copying
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(ExportPageName(*w), expected[i]);
    EXPECT_EQ(view_testing::UnnamedControls(*w), std::vector<std::string>{}) << expected[i];
    // Pending layout and paint events have to run first, or the texts would be measured against
    // sizes that are not final.
    QApplication::processEvents();
    EXPECT_EQ(view_testing::CutChoiceTexts(*w), std::vector<std::string>{}) << expected[i];
    // The picture's name takes the position and the page without its "pg": index 1 with
    // pgDocuments gives "export-wizard-2-Documents".
    EXPECT_FALSE(view_testing::SaveScreenshot(
                     *w, "reports",
                     "export-wizard-" + std::to_string(i + 1) + "-" + expected[i].substr(2),
                     kExportWizardSize)
                     .empty());
    if (i + 1 < expected.size()) w->Next();
  }
  // Only the document is named; the date prefix, the folder and the mail are all on here and do
  // not show.
  const std::string summary = OpenExport(*w).GetSummaryText();
  EXPECT_EQ(summary, "Export <b>Weekly.</b>");

  // Back retraces the same road.
  for (auto page = expected.rbegin() + 1; page != expected.rend(); ++page) {
    // The loop starts one past pgLast, the page already shown, so five steps end on pgFirst and
    // the two Nexts below reach pgPublish.
    w->Back();
    EXPECT_EQ(ExportPageName(*w), *page);
  }
  w->Next();
  w->Next();
  ASSERT_EQ(ExportPageName(*w), "pgPublish");
  const std::vector<std::string> order = view_testing::TabOrder(*w->edtDocument);
  for (const char* name : {"edtDocument", "chkPrefix", "chkDisplay", "chkLocation", "chkExecutable",
                           "chkEmail", "cbxZipCompress"}) {
    EXPECT_NE(std::find(order.begin(), order.end(), name), order.end()) << name;
  }
}

TEST(ExportWizards, PassesThroughTheFilterPagesWithAFilteredTask) {
  ExportWizardFixture f;
  TRef<TFilteredTask> filtered = MakeRef<TFilteredTask>();
  TLifePtr<TwizExport> w = f.Make();
  // Set before Begin; this second task is what puts pgSelection between the first page and the
  // documents page. The publish task stays in place beside it.
  w->Task = filtered.get();
  f.Begin(*w);
  w->Next();
  ASSERT_EQ(ExportPageName(*w), "pgSelection");
  // No kind of filter chosen: straight on to the document's pages.
  w->Next();
  ASSERT_EQ(ExportPageName(*w), "pgDocuments");
  w->Back();
  EXPECT_EQ(ExportPageName(*w), "pgSelection");
  w->Next();
  w->Next();
  EXPECT_EQ(ExportPageName(*w), "pgPublish");
}

TEST(ExportWizards, TheSyntaxLinkOpensTheDateModifiersPage) {
  ExportWizardFixture f;
  TLifePtr<TwizExport> w = f.Make();
  TRef<TRecordingExportHelp> help = MakeRef<TRecordingExportHelp>();
  w->SetHelp(help.get());
  // A link with another name must open nothing, so the list compared below holds exactly one
  // topic.
  emit w->lblSyntaxHelp->OnHyperLink(w->lblSyntaxHelp, QStringLiteral("other"));
  emit w->lblSyntaxHelp->OnHyperLink(w->lblSyntaxHelp, QStringLiteral("syntaxhelp"));
  EXPECT_EQ(help->topics, std::vector<std::string>{"Using_Date_Modifiers_With_Storage_Names.htm"});
}

TEST(ExportWizards, ReadsAndWritesEachFormatThroughTheFrame) {
  ExportWizardFixture f;
  for (bool word : {true, false}) {
    TLifePtr<TwizExport> w = f.Make(word);
    TfmeDocument& frame = *w->fmeDocument;
    for (uint8_t format = 0; format <= 6; ++format) {
      frame.SetFormat(format);
      // Only format 1 without the converter changes on the way through the frame, to 5, as in the
      // rule tables.
      const uint8_t expected = format == 1 && !word ? 5 : format;
      EXPECT_EQ(frame.GetFormat(), expected) << int(format) << " word " << word;
      EXPECT_EQ(frame.rbVxr->isEnabled(), format == 0 || format == 4 || format == 6);
      EXPECT_EQ(frame.cbxWordCompatibility->isEnabled(), word && (format == 1 || format == 5));
    }
    frame.SetFormat(9);
    // Qt refuses to uncheck the checked button of an exclusive group directly, so an unknown
    // format is a real test of the frame. The clicks below then show that the buttons still
    // exclude each other.
    EXPECT_FALSE(frame.rbHTML->isChecked() || frame.rbRTF->isChecked() ||
                 frame.rbCSV->isChecked() || frame.rbText->isChecked());
    EXPECT_EQ(frame.GetFormat(), 0);
    // A click still checks one main button at a time.
    frame.rbCSV->click();
    frame.rbText->click();
    EXPECT_FALSE(frame.rbCSV->isChecked());
    EXPECT_EQ(frame.GetFormat(), 3);
  }
}

TEST(ExportWizards, RefusesABadNameAndTurnsATitleIntoAFileName) {
  ExportWizardFixture f;
  TLifePtr<TwizExport> w = f.Make();
  // The title goes two ways: as it is into the mail subject, and with the colon turned into an
  // underscore into the document name.
  w->SetReportTitle("Users: by size");
  EXPECT_EQ(w->DocumentName(), "Users_ by size");
  EXPECT_EQ(w->edtSubject->text().toStdString(), "Users: by size");
  f.Begin(*w);
  w->Next();
  w->Next();
  ASSERT_EQ(ExportPageName(*w), "pgPublish");
  // The prefix is asked from the task because it depends on the date.
  EXPECT_EQ(w->lblExample->text().toStdString(),
            "eg. " + f.task->GetDatePrefix() + " Users_ by size");
  w->edtDocument->setText(QStringLiteral("reports/Users"));
  w->Next();
  EXPECT_EQ(ExportPageName(*w), "pgPublish");
  ASSERT_EQ(f.ui.boxes.size(), 1u);
  EXPECT_EQ(f.ui.boxes[0].message, "The document name cannot contain invalid filename characters");
  // An empty name is stopped earlier than a bad one: Next is disabled, so no message box is
  // needed.
  w->edtDocument->clear();
  EXPECT_FALSE(w->btnNext->isEnabled());
  w->edtDocument->setText(QStringLiteral("Users"));
  EXPECT_TRUE(w->btnNext->isEnabled());
  w->Next();
  EXPECT_EQ(ExportPageName(*w), "pgLast");
}

TEST(ExportWizards, MailsLooseHTMLOnlyZippedAndHidesExtractForOtherFormats) {
  ExportWizardFixture f;
  f.task->Format = 6;
  f.task->Email().SetEnabled(true);
  f.task->Location().SetEnabled(true);
  f.task->Location().Extract = true;
  f.task->Location().Folder = "/tmp";
  TLifePtr<TwizExport> w = f.Make();
  f.Begin(*w);
  w->Next();
  w->Next();
  ASSERT_EQ(ExportPageName(*w), "pgPublish");
  // The task asks for mail, but unzipped loose HTML cannot be mailed, so the box is disabled and
  // the page for addresses is left out further down.
  EXPECT_FALSE(w->chkEmail->isEnabled());
  EXPECT_FALSE(w->chkExecutable->isVisible());
  EXPECT_EQ(w->chkDisplay->text().toStdString(),
            "Display the report using the default viewer (the web browser)");
  w->cbxZipCompress->click();
  EXPECT_TRUE(w->chkEmail->isEnabled());
  // The second click takes the zip off again, so the wizard goes on in the state that refuses
  // mail.
  w->cbxZipCompress->click();
  w->Next();
  ASSERT_EQ(ExportPageName(*w), "pgLocation");
  EXPECT_TRUE(w->chkExtract->isVisible());
  w->Next();
  EXPECT_EQ(ExportPageName(*w), "pgLast") << "no mail for loose HTML without zip";

  // Text: the extract box hides and is saved false.
  w->Back();
  // Three steps back: from the last page over pgLocation and pgPublish to pgDocuments.
  w->Back();
  w->Back();
  ASSERT_EQ(ExportPageName(*w), "pgDocuments");
  w->fmeDocument->rbText->click();
  w->Next();
  EXPECT_TRUE(w->chkEmail->isEnabled());
  // Text may be mailed, so mail is switched off here to keep pgEmail out of the road and out of
  // the task.
  w->chkEmail->SetChecked(false);
  w->Next();
  ASSERT_EQ(ExportPageName(*w), "pgLocation");
  EXPECT_FALSE(w->chkExtract->isVisible());
  EXPECT_FALSE(
      view_testing::SaveScreenshot(*w, "reports", "export-wizard-location-text", kExportWizardSize)
          .empty());
  w->Next();
  // The run was started by Begin, so the step that writes the controls to the task has to be
  // called by hand. Extract was true in the task and must come out false, since its box is hidden.
  OpenExport(*w).AfterExecute();
  EXPECT_EQ(f.task->Format, 3);
  EXPECT_FALSE(f.task->Location().Extract);
  EXPECT_FALSE(f.task->Email().Enabled());
}

TEST(ExportWizards, AsksBeforeAMissingFolderAndStaysOnNo) {
  ExportWizardFixture f;
  support_testing::TTempFolder folder;
  f.task->Location().SetEnabled(true);
  // A name inside an existing folder that nobody creates, so the question is certain to come.
  f.task->Location().Folder = folder / "not-yet";
  TLifePtr<TwizExport> w = f.Make();
  f.Begin(*w);
  for (int i = 0; i < 3; ++i) w->Next();
  ASSERT_EQ(ExportPageName(*w), "pgLocation");
  f.ui.answers.push_back(TModalResult::No);
  w->Next();
  EXPECT_EQ(ExportPageName(*w), "pgLocation");
  ASSERT_EQ(f.ui.boxes.size(), 1u);
  EXPECT_EQ(f.ui.boxes[0].message,
            "The specified folder does not exist and will be created when the document is "
            "copied.  Are you sure you want to continue?");
  f.ui.answers.push_back(TModalResult::Yes);
  w->Next();
  EXPECT_EQ(ExportPageName(*w), "pgLast");
  // An existing folder asks nothing.
  w->Back();
  w->edtLocation->setText(QString::fromStdString(folder.Path()));
  w->Next();
  // Still the two boxes from the No and the Yes above; the existing folder added none.
  EXPECT_EQ(f.ui.boxes.size(), 2u);
  EXPECT_EQ(ExportPageName(*w), "pgLast");
  w->Back();
  w->edtLocation->setText(QString());
  EXPECT_FALSE(w->btnNext->isEnabled());

  // Browse starts at the folder typed and puts the choice in the edit.
  w->edtLocation->setText(QStringLiteral("/srv"));
  // The reply of the folder browser, set before the click that opens it.
  f.ui.chosen_folder = folder.Path();
  w->btnBrowse->click();
  ASSERT_EQ(f.ui.browse_requests.size(), 1u);
  EXPECT_EQ(f.ui.browse_requests[0].initial_folder, "/srv");
  EXPECT_TRUE(f.ui.browse_requests[0].include_files);
  EXPECT_EQ(w->edtLocation->text().toStdString(), folder.Path());
  EXPECT_TRUE(w->isEnabled()) << "the wizard is enabled again after browsing";
}

TEST(ExportWizards, OpensTheSettingsWhileTheyCannotSend) {
  ExportWizardFixture f;
  // SMTP without a sender cannot send, which is the state that makes Next open the settings.
  f.settings.Sender.clear();
  f.task->Email().SetEnabled(true);
  TLifePtr<TwizExport> w = f.Make();
  f.Begin(*w);
  for (int i = 0; i < 3; ++i) w->Next();
  ASSERT_EQ(ExportPageName(*w), "pgEmail");
  EXPECT_FALSE(w->btnNext->isEnabled()) << "no address yet";
  w->edtBcc->setText(QStringLiteral("audit@example.org"));
  EXPECT_TRUE(w->btnNext->isEnabled());
  bool shown = false;
  // Has to be queued before Next, which opens the settings dialog and returns only after the
  // script has closed it.
  PushModalScript([&](QDialog& dialog) {
    shown = true;
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Email Settings");
    auto* email = dialog.findChild<TfmeEmail*>();
    ASSERT_NE(email, nullptr);
    EXPECT_TRUE(email->rbSMTP->isChecked());
    EXPECT_EQ(view_testing::UnnamedControls(dialog), std::vector<std::string>{});
    EXPECT_FALSE(
        view_testing::SaveScreenshot(dialog, "reports", "email-settings", QSize()).empty());
    email->edtSender->setText(QStringLiteral("reports@example.org"));
    dialog.accept();
  });
  w->Next();
  EXPECT_TRUE(shown);
  EXPECT_EQ(ExportPageName(*w), "pgEmail") << "the wizard stays while the settings open";
  EXPECT_EQ(f.settings.Sender, "reports@example.org");
  // The sender typed in the dialog has reached the settings, so the same step now goes through.
  w->Next();
  EXPECT_EQ(ExportPageName(*w), "pgLast");
  w->Back();
  EXPECT_EQ(ExportPageName(*w), "pgEmail");
}

TEST(ExportWizards, FinishWritesTheTaskAndCancelLeavesIt) {
  ExportWizardFixture f;
  TLifePtr<TwizExport> w = f.Make();
  PushModalScript([&](QDialog&) { w->Cancel(); });
  // Typed into the edit only; after the cancel the task must still hold "Weekly".
  w->edtDocument->setText(QStringLiteral("Ignored"));
  EXPECT_FALSE(w->Execute());
  EXPECT_EQ(f.task->DocumentName, "Weekly");

  TLifePtr<TwizExport> again = f.Make();
  // The script runs inside Execute, which takes the wizard through its own start and end, so
  // neither Begin nor AfterExecute is called here.
  PushModalScript([&](QDialog&) {
    again->Next();
    again->fmeDocument->rbCSV->click();
    again->Next();
    // The pattern between the percent signs must be stored as typed, not replaced by a day.
    again->edtDocument->setText(QStringLiteral("Daily %dd%"));
    // Each click flips the fixture's value: the prefix goes from on to off, display and mail from
    // off to on.
    again->chkPrefix->click();
    again->chkDisplay->click();
    again->chkEmail->click();
    again->Next();
    again->edtTo->setText(QStringLiteral("a@example.org,b@example.org"));
    again->edtSubject->setText(QStringLiteral("Daily"));
    again->Next();
    // If this fails, only the script is left and Finish is not reached, so the checks after
    // Execute fail as well.
    ASSERT_EQ(ExportPageName(*again), "pgLast");
    again->Finish();
  });
  EXPECT_TRUE(again->Execute());
  EXPECT_EQ(f.task->Format, 2);
  EXPECT_EQ(f.task->DocumentName, "Daily %dd%");
  EXPECT_FALSE(f.task->Prefix);
  EXPECT_TRUE(f.task->Display().Enabled());
  EXPECT_TRUE(f.task->Email().Enabled());
  EXPECT_EQ(f.task->Email().Tos().Count(), 2);
  EXPECT_EQ(f.task->Email().Subject, "Daily");
}

}  // namespace
