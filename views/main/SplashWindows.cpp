/*
 * Lays out a fixed-size start-up window whose texts, progress bar and result are driven from
 * outside. The caller fills the public fields, calls UpdateControls, then reports through
 * SetStatus and SetReady, with SetBusy switching the progress row on and off around a long
 * analysis. The paths share finished_, which UpdateControls and a close both set, and the dialog
 * result, where the last of UpdateControls, Stop and close to run decides the answer. Button, link
 * and timer signals are connected once, in the constructor.
 */
#include "views/main/SplashWindows.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "app/modules/BrowseModules.h"
#include "foundation/gui/QtColors.h"
#include "foundation/support/UiServices.h"
#include "foundation/widgets/HTMLLabel.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "views/docks/ProgressFrames.h"

namespace {

// The refresh of the splash's bar while the analysis pumps the messages.
constexpr int kSplashProgressPoll = 250;


// The program's icon before the title.
constexpr int kSplashPictureSize = 48;

}  // namespace

TfrmSplash::TfrmSplash(QWidget* parent)
    : TdlgParent(parent),
      imSplash(new QLabel(this)),
      lblTitle(new QLabel(this)),
      lblVersion(new QLabel(this)),
      lblAustraliaEmail(new THTMLLabel(this)),
      lblLoading(new QLabel(QStringLiteral("Loading..."), this)),
      fmeProgress(new TfmeProgress(this)),
      btnStop(new QPushButton(QStringLiteral("Stop"), this)),
      progress_timer_(new QTimer(this)) {
  setObjectName(QStringLiteral("frmSplash"));
  // Frameless, on its own on the desktop while there is no main window.
  setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  // Not modal, so showing it does not block input to other windows.
  setModal(false);
  setProperty("helpContext", 30);
  imSplash->setObjectName(QStringLiteral("imSplash"));
  imSplash->setAccessibleName(QStringLiteral("Program icon"));
  lblTitle->setObjectName(QStringLiteral("lblTitle"));
  QFont title = lblTitle->font();
  title.setPixelSize(22);
  title.setBold(true);
  lblTitle->setFont(title);
  lblVersion->setObjectName(QStringLiteral("lblVersion"));
  lblAustraliaEmail->setObjectName(QStringLiteral("lblAustraliaEmail"));
  lblAustraliaEmail->setAccessibleName(QStringLiteral("E-mail support"));
  lblAustraliaEmail->SetLinkColor(QColor(0, 0, 128));
  // The text between the a tags becomes the link that raises OnHyperLink; the handler connected
  // below ignores which link it was.
  lblAustraliaEmail->SetCaption(QStringLiteral("E-mail: <a mail>") +
                                QString::fromLatin1(kSupportMailAddress) + QStringLiteral("</a>"));
  lblLoading->setObjectName(QStringLiteral("lblLoading"));
  btnStop->setObjectName(QStringLiteral("btnStop"));
  fmeProgress->RunInitialise();
  fmeProgress->hide();
  btnStop->hide();
  auto* progress = new QHBoxLayout();
  progress->addWidget(fmeProgress, 1);
  progress->addWidget(btnStop);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 24, 24, 16);
  auto* heading = new QHBoxLayout();
  heading->addWidget(imSplash);
  heading->addWidget(lblTitle, 1);
  layout->addLayout(heading);
  layout->addWidget(lblVersion);
  layout->addStretch(1);
  layout->addWidget(lblLoading);
  layout->addLayout(progress);
  layout->addWidget(lblAustraliaEmail);
  setFixedSize(460, 260);
  // Must follow setFixedSize, since rect() supplies the size to centre by. With an available area
  // of 1920 x 1040 at the origin, the centres are (959, 519) and (229, 129), so the window moves
  // to (730, 390). Without a screen the position is left alone.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
  connect(btnStop, &QPushButton::clicked, this,
          [this] { GuardQtCall("TfrmSplash.btnStopClick", [this] { btnStopClick(); }); });
  connect(lblAustraliaEmail, &THTMLLabel::OnHyperLink, this, [this](THTMLLabel*, const QString&) {
    GuardQtCall("TfrmSplash.lblAustraliaEmailHyperLink", [this] { lblAustraliaEmailHyperLink(); });
  });
  // Ticks arrive between SetBusy(true) and SetBusy(false), four a second at 250 ms, provided that
  // the analysis lets events through.
  connect(progress_timer_, &QTimer::timeout, this, [this] { fmeProgress->Update(); });
}

void TfrmSplash::UpdateControls() {
  setWindowTitle(ToQString(Title));
  lblTitle->setText(ToQString(Title));
  const QIcon icon = QGuiApplication::windowIcon();
  imSplash->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(kSplashPictureSize));
  // A hidden label takes no room in the row, so the title moves to the left edge when there is no
  // icon.
  imSplash->setVisible(!icon.isNull());
  lblVersion->setText(ToQString(ModeText + " " + VersionText));
  QPalette palette = lblVersion->palette();
  palette.setColor(QPalette::WindowText, ToQColor(static_cast<TColor>(ColourNormal)));
  lblVersion->setPalette(palette);
  // Records the result without closing: the window stays on screen while start-up goes on.
  setResult(static_cast<int>(TModalResult::OK));
  finished_ = true;
}

void TfrmSplash::SetStatus(const std::string& text) {
  lblLoading->setText(ToQString(text));
  // Paints at once, because the loading step that follows may not return to the event loop for a
  // while.
  lblLoading->repaint();
}

// The font stays bold for any later SetStatus; nothing here sets it back.
void TfrmSplash::SetReady(const std::string& text) {
  QFont bold = lblLoading->font();
  bold.setBold(true);
  lblLoading->setFont(bold);
  SetStatus(text);
}

void TfrmSplash::SetBusy(bool flag) {
  fmeProgress->setVisible(flag);
  btnStop->setVisible(flag);
  if (flag) {
    fmeProgress->Start();
    progress_timer_->start(kSplashProgressPoll);
  } else {
    progress_timer_->stop();
    fmeProgress->Stop();
  }
}

void TfrmSplash::btnStopClick() {
  // An empty std::function throws when called, hence the test. The callback runs first, so OK
  // replaces any result it may have set. The progress row stays up until SetBusy(false).
  if (OnStop) OnStop();
  setResult(static_cast<int>(TModalResult::OK));
}

void TfrmSplash::lblAustraliaEmailHyperLink() {
  if (Browse) Browse->MailSupport({}, {}, {});
}

void TfrmSplash::closeEvent(QCloseEvent* event) {
  // The window's close command is a cancel, whatever start-up set before:
  // the program ends after saving.
  setResult(static_cast<int>(TModalResult::Cancel));
  // Also ends the wait when the window is closed before UpdateControls has run.
  finished_ = true;
  TdlgParent::closeEvent(event);
}
