/*
 * Keeps a QSystemTrayIcon in step with a stored image, hint and visibility, and routes its
 * activations to the handlers or to the popup menu. SetImage and SetHint store first and then push
 * both values through Update. Where tray_ is none the calls that would reach it do nothing, so the
 * stored state stays readable; visible_ is what was asked for, Shown what is on screen.
 */
#include "controls/TrayIcons.h"

#include <QApplication>
#include <QCursor>
#include <QSystemTrayIcon>

#include "controls/CheckBoxes.h"

namespace {

constexpr qsizetype kTipRoom = 127;

}  // namespace

QString TrayTip(const QString& hint) {
  if (hint.size() <= kTipRoom) return hint;
  qsizetype size = kTipRoom;
  // A pair at indexes 126 and 127 would leave its first half at the end, so the cut then keeps 126
  // units.
  if (hint.at(size - 1).isHighSurrogate()) --size;
  return hint.left(size);
}

TQelTrayIcon::TQelTrayIcon(QWidget* owner) : QMenu(owner), owner_(owner) {
  if (QSystemTrayIcon::isSystemTrayAvailable()) {
    tray_ = std::make_unique<QSystemTrayIcon>();
    connect(tray_.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) { Activated(reason); });
  }
  // Shown once loaded: on the next turn of the event loop, after the owner
  // set the image, hint and visibility.
  QMetaObject::invokeMethod(this, [this] { if (visible_) Show(); }, Qt::QueuedConnection);
}

TQelTrayIcon::~TQelTrayIcon() { Hide(); }

void TQelTrayIcon::Show() {
  if (!tray_) return;
  Update();
  tray_->show();
}

void TQelTrayIcon::Update() {
  if (!tray_) return;
  tray_->setIcon(image_.isNull() ? QApplication::windowIcon() : image_);
  tray_->setToolTip(TrayTip(hint_));
}

void TQelTrayIcon::Hide() {
  if (tray_) tray_->hide();
}

bool TQelTrayIcon::Shown() const { return tray_ && tray_->isVisible(); }

void TQelTrayIcon::SetImage(const QIcon& image) {
  image_ = image;
  Update();
}

void TQelTrayIcon::SetHint(const QString& hint) {
  if (hint == hint_) return;
  hint_ = hint;
  Update();
}

void TQelTrayIcon::SetVisible(bool visible) {
  // visible_ starts true, so SetVisible(false) before the first turn of the event loop passes this
  // test and the queued call then shows nothing.
  if (visible == visible_) return;
  visible_ = visible;
  if (visible) {
    Show();
  } else {
    Hide();
  }
}

void TQelTrayIcon::Activated(int reason) {
  switch (reason) {
    case QSystemTrayIcon::Trigger:
      RaiseQelNotify(OnClick, this, "TQelTrayIcon.OnClick");
      break;
    case QSystemTrayIcon::DoubleClick:
      RaiseQelNotify(OnDoubleClick, this, "TQelTrayIcon.OnDoubleClick");
      break;
    case QSystemTrayIcon::Context:
      OpenMenu();
      break;
    default:
      break;
  }
}

void TQelTrayIcon::OpenMenu() {
  if (owner_) {
    owner_->window()->raise();
    owner_->window()->activateWindow();
  }
  popup(QCursor::pos());
}
