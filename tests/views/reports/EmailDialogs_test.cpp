// The send dialog over the loopback SMTP recorder: the message it sends
// (addresses, subject, the body lines, the attachment), line breaks kept out
// of the headers, Cancel told from a failure, and the settings dialog on the
// same settings. The mail client's road is only tried by hand: it opens the
// user's compose window.

#include "views/reports/EmailDialogs.h"

#include <string>
#include <vector>

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "controls/LifeCycles.h"
#include "foundation/support/AdvDates.h"
#include "foundation/support/DateTimeFormats.h"
#include "foundation/widgets/ModalRunners.h"
#include "reports/tasks/EmailSettings.h"
#include "reports/tasks/PublishTasks.h"
#include "tests/foundation/net/NetTesting.h"
#include "tests/foundation/support/FileTesting.h"
#include "tests/views/ViewTesting.h"
#include "tests/views/docks/WorkProgressTesting.h"
#include "views/docks/WorkProgressDialogs.h"
#include "views/options/FrameEmail.h"

namespace {

// Tries the send dialog against a local SMTP server that keeps what it receives. The fixture owns
// the settings, the task, the attachment and the recorder; Make hands the dialog plain pointers to
// the first two, so the fixture is declared before the dialogs and has to outlive them. A test
// queues a modal script first and then opens the dialog, and the script fills in fields and
// presses a button while the dialog is up. Afterwards the test reads Outcome and, where mail
// matters, the recorder's envelope and data.
struct SendEmailFixture {
  SendEmailFixture() {
    const std::string address = recorder.Address();
    settings.Transport = 0;
    settings.Server = address.substr(0, address.rfind(':'));
    settings.Port = std::stoi(address.substr(address.rfind(':') + 1));
    settings.Sender = "tallador@example.org";
    attachment = folder.Write("2024-06-03 Weekly.csv", "Users,Hits\r\nalice,3\r\n");
  }
  TLifePtr<TdlgSendEmail> Make() {
    TLifePtr<TdlgSendEmail> dialog = CreateInitialised<TdlgSendEmail>(nullptr);
    dialog->EmailTask = task.get();
    // The dialog gets the address of the settings, so a change made to them after Make still
    // counts, and what the options dialog writes can be read back from the fixture.
    dialog->EmailSettings = &settings;
    dialog->ProductTitle = "Tallador Ambertin";
    dialog->Attachment = attachment;
    dialog->SetSubject("Weekly");
    dialog->SetDescription("Send the report <b>2024-06-03 Weekly.csv</b> by email.");
    return dialog;
  }
  net_testing::TSmtpRecorder recorder;
  support_testing::TTempFolder folder;
  TEmailSettings settings;
  TRef<TEmailTask> task = MakeRef<TEmailTask>();
  std::string attachment;
};

TEST(EmailDialogs, SendsTheReportBySmtpWithTheBodyLines) {
  SendEmailFixture f;
  if (!f.recorder.Ready()) GTEST_SKIP() << "no SMTP recorder (python3-aiosmtpd)";
  TLifePtr<TdlgSendEmail> dialog = f.Make();
  // The script has to be queued before Execute: offscreen, a dialog that finds no script ends as
  // cancelled.
  PushModalScript([&](QDialog& shown) {
    EXPECT_EQ(shown.windowTitle().toStdString(), "Send E-mail");
    EXPECT_EQ(view_testing::UnnamedControls(shown), std::vector<std::string>{});
    // Only the reach by Tab is checked, not the sequence: each name must appear somewhere in the
    // chain that starts at edtTo.
    const std::vector<std::string> order = view_testing::TabOrder(*dialog->edtTo);
    for (const char* name : {"edtTo", "edtCc", "edtBcc", "edtSubject", "btnOptions", "btnOk"}) {
      EXPECT_NE(std::find(order.begin(), order.end(), name), order.end()) << name;
    }
    dialog->edtTo->setText(QStringLiteral("boss@example.org, team@example.org"));
    dialog->edtBcc->setText(QStringLiteral("audit@example.org"));
    EXPECT_FALSE(view_testing::SaveScreenshot(shown, "reports", "send-email", QSize()).empty());
    dialog->btnOk->click();
  });
  EXPECT_TRUE(dialog->Execute());
  EXPECT_TRUE(dialog->Outcome().sent);
  EXPECT_FALSE(dialog->Outcome().cancelled);
  // One message serves all three recipients. The check is an ASSERT because the next line takes
  // element 0.
  ASSERT_EQ(f.recorder.Messages().size(), 1u);
  const std::string stem = f.recorder.Messages()[0];
  const std::string envelope = f.recorder.Envelope(stem);
  for (const char* to : {"TO boss@example.org", "TO team@example.org", "TO audit@example.org"}) {
    EXPECT_NE(envelope.find(to), std::string::npos) << envelope;
  }
  const std::string data = f.recorder.Data(stem);
  // The date line is built with a format call instead of a fixed text, since it changes with the
  // day of the run.
  const std::string body = "Weekly\r\n---\r\nSent by Tallador Ambertin\r\n" +
                           FormatDateTime("ddddd", DateNow()) + "\r\n";
  // The leading line break pins the match to the start of a line, so the same words inside another
  // header or the body would not pass.
  EXPECT_NE(data.find("\r\nSubject: Weekly\r\n"), std::string::npos) << data;
  EXPECT_NE(data.find(body), std::string::npos) << data;
  EXPECT_NE(data.find("filename=\"2024-06-03 Weekly.csv\""), std::string::npos) << data;
  EXPECT_EQ(data.find("audit@example.org"), std::string::npos) << "Bcc stays out of the headers";
}

TEST(EmailDialogs, KeepsLineBreaksOfTheFieldsOutOfTheHeaders) {
  SendEmailFixture f;
  if (!f.recorder.Ready()) GTEST_SKIP() << "no SMTP recorder (python3-aiosmtpd)";
  // Text pasted or handed over by a caller may hold line breaks.
  TLifePtr<TdlgSendEmail> dialog = f.Make();
  PushModalScript([&](QDialog&) {
    dialog->edtTo->setText(QStringLiteral("boss@example.org"));
    dialog->edtSubject->setText(QStringLiteral("Weekly\r\nBcc: evil@example.org"));
    dialog->btnOk->click();
  });
  EXPECT_TRUE(dialog->Execute());
  ASSERT_TRUE(dialog->Outcome().sent) << dialog->Outcome().error;
  ASSERT_EQ(f.recorder.Messages().size(), 1u);
  const std::string stem = f.recorder.Messages()[0];
  const std::string data = f.recorder.Data(stem);
  EXPECT_NE(data.find("\r\nSubject: WeeklyBcc: evil@example.org\r\n"), std::string::npos) << data;
  // The headers end at the first empty line. The search below includes the line feed because the
  // joined subject legitimately contains "Bcc:" in the middle of its line.
  const std::string headers = data.substr(0, data.find("\r\n\r\n"));
  EXPECT_EQ(headers.find("\nBcc:"), std::string::npos) << headers;
  EXPECT_EQ(f.recorder.Envelope(stem).find("evil@example.org"), std::string::npos);

  // An address with a line break stays one (malformed) address, which the
  // server refuses; it never becomes a second recipient or a header.
  TLifePtr<TdlgSendEmail> again = f.Make();
  PushModalScript([&](QDialog&) {
    again->edtTo->setText(QStringLiteral("boss@example.org"));
    again->edtCc->setText(QStringLiteral("cc@example.org\r\nX-Cc: evil@example.org"));
    again->btnOk->click();
  });
  // The result is read from Outcome: neither sent nor cancelled means a failure. The recorder
  // still holds the message of the first dialog, so a count of 1 shows that this one added
  // nothing.
  again->Execute();
  EXPECT_FALSE(again->Outcome().sent);
  EXPECT_FALSE(again->Outcome().cancelled);
  EXPECT_EQ(f.recorder.Messages().size(), 1u) << "nothing more was delivered";
}

TEST(EmailDialogs, TellsCancelFromFailure) {
  SendEmailFixture f;
  // Both variables start with the opposite of what is expected, so the test fails if Send leaves
  // either of them unwritten.
  bool cancelled = false;
  std::string error = "none";
  // Offscreen with no script the dialog ends as with Cancel.
  EXPECT_FALSE(TdlgSendEmail::Send(nullptr, "Weekly", "", f.attachment, cancelled, &error));
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(error, "");

  TLifePtr<TdlgSendEmail> dialog = f.Make();
  // Changed after Make on purpose; the dialog sees it through its settings pointer.
  f.settings.Port = 1;  // nothing listens there
  PushModalScript([&](QDialog&) {
    dialog->edtTo->setText(QStringLiteral("boss@example.org"));
    dialog->btnOk->click();
  });
  dialog->Execute();
  EXPECT_FALSE(dialog->Outcome().sent);
  EXPECT_FALSE(dialog->Outcome().cancelled);
  EXPECT_FALSE(dialog->Outcome().error.empty());

  TLifePtr<TdlgSendEmail> cancelling = f.Make();
  PushModalScript([&](QDialog& shown) { shown.reject(); });
  EXPECT_FALSE(cancelling->Execute());
  EXPECT_FALSE(cancelling->Outcome().sent);
  EXPECT_TRUE(cancelling->Outcome().cancelled);
}

// A server that takes the connection and never answers: Stop on the
// progress window ends the send there, told as the user's cancel.
TEST(EmailDialogs, StopEndsASendToASilentServer) {
  SendEmailFixture f;
  bool closed = false;
  // In SMTP the server speaks first, so the client waits for a greeting and sends nothing. Read
  // therefore blocks until the connection ends, and the exception it then throws is what sets
  // closed.
  net_testing::TScriptedServer silent([&closed](TAdvInternet& connection) {
    try {
      char c = 0;
      connection.Read(&c, 1);
    } catch (const std::exception&) {
      closed = true;
    }
  });
  const std::string address = silent.Address();
  // The settings now point at the silent server and the recorder plays no part, so this test needs
  // no Ready() check.
  f.settings.Server = address.substr(0, address.rfind(':'));
  f.settings.Port = std::stoi(address.substr(address.rfind(':') + 1));
  TLifePtr<TdlgSendEmail> dialog = f.Make();
  bool stoppable = false;
  view_testing::TWorkProgressWatch watch(
      [&stoppable](TdlgWorkProgress& progress) {
        // The state is noted before the click because Qt ignores click() on a disabled button; the
        // flag tells a disabled Stop from one that had no effect.
        stoppable = progress.btnStop->isEnabled();
        progress.btnStop->click();
      },
      50);
  PushModalScript([&](QDialog&) {
    dialog->edtTo->setText(QStringLiteral("boss@example.org"));
    dialog->btnOk->click();
  });
  dialog->Execute();
  EXPECT_TRUE(watch.Seen());
  EXPECT_TRUE(stoppable);
  EXPECT_FALSE(dialog->Outcome().sent);
  EXPECT_TRUE(dialog->Outcome().cancelled);
  EXPECT_EQ(dialog->Outcome().error, "");
  // The handler sets closed, so it must have finished before the flag is read.
  silent.Join();
  EXPECT_TRUE(closed) << "the connection ends with the stop";
}

TEST(EmailDialogs, OptionsEditTheSendersSettings) {
  SendEmailFixture f;
  TLifePtr<TdlgSendEmail> dialog = f.Make();
  // Proves that the script ran. Without it, a button that opened nothing would skip the checks
  // inside the script unnoticed.
  bool edited = false;
  PushModalScript([&](QDialog& settings) {
    edited = true;
    auto* frame = settings.findChild<TfmeEmail*>();
    // An ASSERT inside a lambda leaves only the lambda, so on failure the rest of the test still
    // runs.
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->edtSender->text().toStdString(), "tallador@example.org");
    frame->rbMAPI->click();
    settings.accept();
  });
  dialog->btnOptions->click();
  EXPECT_TRUE(edited);
  EXPECT_EQ(f.settings.Transport, 1);

  // Cancel leaves the settings alone.
  PushModalScript([&](QDialog& settings) {
    // Accepting this choice would turn Transport back to 0, so the 1 found below shows that the
    // rejected edit was dropped.
    settings.findChild<TfmeEmail*>()->rbSMTP->click();
    settings.reject();
  });
  EXPECT_FALSE(EditEmailSettings(nullptr, f.settings));
  EXPECT_EQ(f.settings.Transport, 1);
}

}  // namespace
