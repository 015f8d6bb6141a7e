#pragma once

// An icon in the notification area with click, double click and this popup
// menu (TQelTrayIcon is the menu). Without a notification area (offscreen,
// or a desktop without one) it keeps its state and shows nothing, never
// failing. The tip holds at most 127 characters. Main thread only.

#include <functional>
#include <memory>

#include <QIcon>
#include <QMenu>
#include <QPointer>
#include <QString>

class QSystemTrayIcon;

// The hint cut to the tip's room: at most 127 UTF-16 units, never splitting
// a surrogate pair.
QString TrayTip(const QString& hint);

class TQelTrayIcon : public QMenu {
  Q_OBJECT
 public:
  // `owner` (borrowed, may be none): the form brought to the front before
  // the menu opens.
  explicit TQelTrayIcon(QWidget* owner = nullptr);
  // Hides the icon.
  ~TQelTrayIcon() override;

  // Add, modify and delete the icon in the notification area.
  void Show();
  void Update();
  void Hide();

  QIcon Image() const { return image_; }
  // An empty image shows the application's icon.
  void SetImage(const QIcon& image);
  QString Hint() const { return hint_; }
  void SetHint(const QString& hint);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);

  // Whether the icon stands in a notification area now.
  bool Shown() const;

  int IconID = 0;
  bool ShowMainForm = true;  // kept for the owner
  std::function<void(QObject*)> OnClick;
  std::function<void(QObject*)> OnDoubleClick;

 private:
  void Activated(int reason);
  void OpenMenu();

  QPointer<QWidget> owner_;
  std::unique_ptr<QSystemTrayIcon> tray_;  // none without a notification area
  QIcon image_;
  QString hint_;
  bool visible_ = true;
};
