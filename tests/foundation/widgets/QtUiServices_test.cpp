/*
 * Checks the Qt versions of message boxes, folder browsing, file drops, screen size and idle
 * processing. Modal windows would wait for a person, so a test first queues a script, then makes
 * the call that opens the window; the script runs on that window in place of the event loop and
 * decides the answer. Scripts are used up in order, one for each window, so each must be pushed
 * before its call.
 */
#include "foundation/widgets/QtUiServices.h"

#include <functional>
#include <string>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <gtest/gtest.h>

#include "foundation/support/AdvSystem.h"
#include "foundation/widgets/ModalRunners.h"
#include "foundation/widgets/QtStrings.h"

namespace {

// Runs `step` on the modal window that the next call opens, in place of
// its event loop.
template <class Dialog>
void WhenModal(std::function<void(Dialog&)> step) {
  // The step is copied into the script because it runs later, after this function has returned. A
  // window of another type fails the test and is left unanswered.
  PushModalScript([step](QDialog& shown) {
    auto* dialog = qobject_cast<Dialog*>(&shown);
    ASSERT_NE(dialog, nullptr);
    step(*dialog);
  });
}

TEST(QtUiServices, WithoutAPersonOrAScriptNoWindowBlocks) {
  // The unscripted calls below rely on the offscreen platform, where a window that nobody can
  // answer must not wait.
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
  TQtUiServices ui;
  // With no script, the answer is the one that refuses: Cancel where it is offered, otherwise No.
  EXPECT_EQ(ui.MessageBox("Stop?", TMsgDlgType::Confirmation,
                          {TMsgDlgBtn::Yes, TMsgDlgBtn::No, TMsgDlgBtn::Cancel}, 0),
            TModalResult::Cancel);
  EXPECT_EQ(ui.MessageBox("Stop?", TMsgDlgType::Confirmation, {TMsgDlgBtn::Yes, TMsgDlgBtn::No}, 0),
            TModalResult::No);
  TFolderRequest request;
  EXPECT_EQ(ui.BrowseForFolder(0, request), "");
  // A script answers in order, one window each; one that leaves its window
  // open ends it with 0.
  QDialog dialog;
  // The first script closes its window with 5, which RunModal returns. The second leaves its
  // window open, so RunModal gives 0 and hides it.
  PushModalScript([](QDialog& shown) { shown.done(5); });
  PushModalScript([](QDialog& shown) { EXPECT_TRUE(shown.isVisible()); });
  EXPECT_EQ(PendingModalScripts(), 2);
  EXPECT_EQ(RunModal(dialog), 5);
  EXPECT_EQ(RunModal(dialog), 0);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(PendingModalScripts(), 0);
}

TEST(QtUiServices, MessageBoxesShowPlainTextAndAnswerTheButtonPressed) {
  TQtUiServices ui;
  struct Case {
    TMsgDlgType kind;
    TMsgDlgButtons buttons;
    QMessageBox::StandardButton press;  // NoButton: press Escape
    TModalResult result;
    const char* caption;
  };
  // The same text is used for each case; its tags and ampersand must appear literally. The Warning
  // case presses no button, so it shows that Escape answers Cancel.
  const Case cases[] = {
      {TMsgDlgType::Information,
       {TMsgDlgBtn::OK},
       QMessageBox::Ok,
       TModalResult::OK,
       "Information"},
      {TMsgDlgType::Confirmation,
       {TMsgDlgBtn::Yes, TMsgDlgBtn::No},
       QMessageBox::No,
       TModalResult::No,
       "Confirm"},
      {TMsgDlgType::Warning,
       {TMsgDlgBtn::Yes, TMsgDlgBtn::No, TMsgDlgBtn::Cancel},
       QMessageBox::NoButton,
       TModalResult::Cancel,
       "Warning"},
      {TMsgDlgType::Error,
       {TMsgDlgBtn::Abort, TMsgDlgBtn::Retry, TMsgDlgBtn::Ignore},
       QMessageBox::Ignore,
       TModalResult::Ignore,
       "Error"},
      {TMsgDlgType::Confirmation,
       {TMsgDlgBtn::YesToAll, TMsgDlgBtn::NoToAll},
       QMessageBox::NoToAll,
       TModalResult::NoToAll,
       "Confirm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    // Captures the case by value, as the script runs only inside the MessageBox call below.
    WhenModal<QMessageBox>([c](QMessageBox& box) {
      EXPECT_EQ(box.textFormat(), Qt::PlainText);
      EXPECT_EQ(box.text(), QStringLiteral("<b>Not bold</b> & done"));
      EXPECT_EQ(ToStdString(box.windowTitle()), c.caption);
      EXPECT_EQ(box.property("helpContext").toInt(), 31);
      if (c.press == QMessageBox::NoButton) {
        QTest::keyClick(&box, Qt::Key_Escape);
      } else {
        box.button(c.press)->click();
      }
    });
    EXPECT_EQ(ui.MessageBox("<b>Not bold</b> & done", c.kind, c.buttons, 31), c.result);
  }
}

TEST(QtUiServices, MessageBoxDefaultsFollowTheButtonSet) {
  TQtUiServices ui;
  WhenModal<QMessageBox>([](QMessageBox& box) {
    EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::Yes));
    // Without a Cancel button, Escape falls to No.
    EXPECT_EQ(box.escapeButton(), box.button(QMessageBox::No));
    ASSERT_EQ(box.buttons().size(), 3);  // Yes, No and All
    for (QAbstractButton* button : box.buttons()) {
      // QMessageBox has no standard button for a plain All, so it is found by its translated text.
      if (button->text() == QMessageBox::tr("&All")) button->click();
    }
  });
  EXPECT_EQ(ui.MessageBox("Replace?", TMsgDlgType::Custom,
                          {TMsgDlgBtn::Yes, TMsgDlgBtn::No, TMsgDlgBtn::All}, 0),
            TModalResult::All);
}

TEST(QtUiServices, MessageBoxWithAGivenDefaultAnswersItOnEnter) {
  TQtUiServices ui;
  // OK is missing on purpose, so the second call below can ask for a default that is not offered.
  const TMsgDlgButtons four = {TMsgDlgBtn::Yes, TMsgDlgBtn::No, TMsgDlgBtn::NoToAll,
                               TMsgDlgBtn::YesToAll};
  WhenModal<QMessageBox>([](QMessageBox& box) {
    EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::No));
    // Return presses whichever button is the default, so the answer No comes from the requested
    // default and not from a click.
    QTest::keyClick(&box, Qt::Key_Return);
  });
  EXPECT_EQ(ui.MessageBoxDefault("Upgrade?", TMsgDlgType::Confirmation, four, TMsgDlgBtn::No, 0),
            TModalResult::No);
  // A default that is not offered leaves the usual one.
  WhenModal<QMessageBox>([](QMessageBox& box) {
    EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::Yes));
    box.button(QMessageBox::Yes)->click();
  });
  EXPECT_EQ(ui.MessageBoxDefault("Upgrade?", TMsgDlgType::Confirmation, four, TMsgDlgBtn::OK, 0),
            TModalResult::Yes);
}

TEST(QtUiServices, BrowsesForAFolderInsideTheRoot) {
  TQtUiServices ui;
  const QString root = QDir::tempPath() + QStringLiteral("/adv-browse-test");
  // Creates the root and its subfolder together, so the dialog can really open in the initial
  // folder.
  QDir().mkpath(root + QStringLiteral("/logs"));
  TFolderRequest request;
  request.title = "Choose the logs";
  request.root_folder = ToStdString(root);
  request.initial_folder = ToStdString(root + QStringLiteral("/logs"));
  WhenModal<QFileDialog>([root](QFileDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Choose the logs"));
    EXPECT_EQ(dialog.fileMode(), QFileDialog::Directory);
    EXPECT_TRUE(dialog.testOption(QFileDialog::ShowDirsOnly));
    EXPECT_TRUE(dialog.testOption(QFileDialog::ReadOnly));
    EXPECT_EQ(dialog.directory().absolutePath(), root + QStringLiteral("/logs"));
    // Leaving the root brings the browser back to it.
    dialog.setDirectory(QStringLiteral("/"));
    // Emitted by hand to stand for a person who walks out of the root; the service answers this
    // signal by going back.
    emit dialog.directoryEntered(QStringLiteral("/"));
    EXPECT_EQ(dialog.directory().absolutePath(), root);
    // accept is protected in QFileDialog but public in QDialog. The call is virtual, so the file
    // dialog's own version still runs.
    static_cast<QDialog&>(dialog).accept();
  });
  // The result is the root, where the browser ended up, and not the initial logs folder.
  EXPECT_EQ(ui.BrowseForFolder(0, request), ToStdString(root));

  WhenModal<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
  EXPECT_EQ(ui.BrowseForFolder(0, request), "");
  QDir(root).removeRecursively();
}

TEST(QtUiServices, CountsTheLocalFilesOfADrop) {
  TQtUiServices ui;
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QStringLiteral("/var/log/a b.log")),
                QUrl(QStringLiteral("https://example.org/x.log")),
                QUrl::fromLocalFile(QStringLiteral("/tmp/Grüße.log"))});
  // The handle is simply the address of the mime data, which must therefore outlive the calls that
  // use it.
  const auto drop = reinterpret_cast<TDropHandle>(&data);
  // The web address is not a local file, so it is neither counted nor given an index: index 1 is
  // the third URL in the list.
  EXPECT_EQ(ui.DroppedFileCount(drop), 2);
  EXPECT_EQ(ui.DroppedFile(drop, 0), "/var/log/a b.log");
  EXPECT_EQ(ui.DroppedFile(drop, 1), "/tmp/Grüße.log");
  // An index past the end or below zero gives an empty name instead of an error.
  EXPECT_EQ(ui.DroppedFile(drop, 2), "");
  EXPECT_EQ(ui.DroppedFile(drop, -1), "");
  ui.FinishDrop(drop);

  QWidget window;
  ui.SetAcceptDroppedFiles(HandleOf(&window), true);
  // Repeated on purpose: a second call must not add another filter, or a drop would be handled
  // twice.
  ui.SetAcceptDroppedFiles(HandleOf(&window), true);
  EXPECT_TRUE(window.acceptDrops());
  EXPECT_EQ(window.findChildren<QObject*>(QStringLiteral("TQtUiServices.DropFilter")).size(), 1);
  ui.SetAcceptDroppedFiles(HandleOf(&window), false);
  EXPECT_FALSE(window.acceptDrops());
  // The filter has to be gone at once, since no events are processed between the call and this
  // check.
  EXPECT_TRUE(window.findChildren<QObject*>(QStringLiteral("TQtUiServices.DropFilter")).isEmpty());
}

TEST(QtUiServices, AnswersTheScreenSizeOnceInstalled) {
  TQtUiServices ui;
  int32_t width = 0;
  int32_t height = 0;
  ASSERT_TRUE(ui.ScreenSize(width, height));  // the offscreen platform has one screen
  EXPECT_GT(width, 0);
  EXPECT_GT(height, 0);
  TUiServices* previous = SetUiServices(&ui);
  // The support function asks the installed services, so a screen of 800 by 600 would read
  // "800x600".
  EXPECT_EQ(SystemScreenResolution(), std::to_string(width) + "x" + std::to_string(height));
  // The services object is local to this test, so it must not stay installed after the test ends.
  SetUiServices(previous);

  bool ran = false;
  // A timer of zero length fires only when events are processed, so the flag shows that Idle did
  // so.
  QTimer::singleShot(0, [&ran] { ran = true; });
  ui.Idle();
  EXPECT_TRUE(ran);
}

}  // namespace
