/*
 * Carries the program's dialogs, file drops, idling and screen-size query out with Qt Widgets. A
 * message box call settles its button set, builds one QMessageBox, runs it modally and turns the
 * clicked button back into a TModalResult. The folder browser uses a path check while the user
 * moves about and again on the answer. Drop queries read the drop's data afresh on each call and
 * keep no state. The screen size is stored by the constructor and by screen signals into atomics,
 * from which ScreenSize answers.
 */
#include "foundation/widgets/QtUiServices.h"

#include <vector>

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QWidget>

#include "foundation/application/AdvApplications.h"
#include "foundation/application/AdvShells.h"
#include "foundation/widgets/ModalRunners.h"
#include "foundation/widgets/QtStrings.h"

namespace {

// The object name is how SetAcceptDroppedFiles finds the filter again; no other record says that a
// window already has one.
constexpr char kDropFilterName[] = "TQtUiServices.DropFilter";

// Lets a window take drags that carry local files.
class TDropFilter final : public QObject {
 public:
  explicit TDropFilter(QObject* parent) : QObject(parent) {
    setObjectName(QString::fromLatin1(kDropFilterName));
  }

 protected:
  // Enter and move events both derive from QDropEvent, so one cast serves the two. Returning true
  // keeps an accepted drag from the window's own handlers; a drag without local files, and the
  // drop event itself, go on to the window.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
      auto* drag = static_cast<QDropEvent*>(event);
      if (HasLocalFile(drag->mimeData())) {
        drag->acceptProposedAction();
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  static bool HasLocalFile(const QMimeData* data) {
    if (!data) return false;
    for (const QUrl& url : data->urls()) {
      if (url.isLocalFile()) return true;
    }
    return false;
  }
};

// Keeps the order of the drop's URLs but skips those that are not local, so an index counts local
// files only: for a web link followed by files a and b, index 0 is a. A null drop gives an empty
// list.
std::vector<QString> LocalFilesOf(TDropHandle drop) {
  std::vector<QString> files;
  const auto* data = reinterpret_cast<const QMimeData*>(drop);
  if (!data) return files;
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) files.push_back(url.toLocalFile());
  }
  return files;
}

// QMessageBox has no standard button for All, so it yields NoButton here; MessageBoxDefault adds
// that button by its text instead.
QMessageBox::StandardButton StandardOf(TMsgDlgBtn button) {
  switch (button) {
    case TMsgDlgBtn::Yes:
      return QMessageBox::Yes;
    case TMsgDlgBtn::No:
      return QMessageBox::No;
    case TMsgDlgBtn::OK:
      return QMessageBox::Ok;
    case TMsgDlgBtn::Cancel:
      return QMessageBox::Cancel;
    case TMsgDlgBtn::Abort:
      return QMessageBox::Abort;
    case TMsgDlgBtn::Retry:
      return QMessageBox::Retry;
    case TMsgDlgBtn::Ignore:
      return QMessageBox::Ignore;
    case TMsgDlgBtn::NoToAll:
      return QMessageBox::NoToAll;
    case TMsgDlgBtn::YesToAll:
      return QMessageBox::YesToAll;
    case TMsgDlgBtn::Help:
      return QMessageBox::Help;
    case TMsgDlgBtn::All:
      break;
  }
  return QMessageBox::NoButton;
}

QMessageBox::Icon IconOf(TMsgDlgType kind) {
  switch (kind) {
    case TMsgDlgType::Warning:
      return QMessageBox::Warning;
    case TMsgDlgType::Error:
      return QMessageBox::Critical;
    case TMsgDlgType::Information:
      return QMessageBox::Information;
    case TMsgDlgType::Confirmation:
      return QMessageBox::Question;
    case TMsgDlgType::Custom:
      break;
  }
  return QMessageBox::NoIcon;
}

void AskForHelp(int32_t help_context) {
  TAdvApplication* application = AdvApplication();
  if (!application) return;
  bool call_help = true;
  application->HandleHelp(kHelpContext, help_context, call_help);
}

// Compares cleaned paths by whole folder names: under /data/logs, /data/logs/old is inside but
// /data/logs2 is not, because of the added slash. The root / needs its own case, since adding a
// slash to it would give // and match nothing.
bool IsInside(const QString& path, const QString& root) {
  const QString folder = QDir::cleanPath(path);
  const QString base = QDir::cleanPath(root);
  return folder == base || base == QStringLiteral("/") ||
         folder.startsWith(base + QLatin1Char('/'));
}

}  // namespace

// The size is taken first, so ScreenSize can answer before the first screen signal arrives.
TQtUiServices::TQtUiServices() {
  TakeScreenSize();
  WatchScreens();
}

TQtUiServices::~TQtUiServices() = default;

std::string TQtUiServices::CaptionOf(TMsgDlgType kind) {
  switch (kind) {
    case TMsgDlgType::Warning:
      return "Warning";
    case TMsgDlgType::Error:
      return "Error";
    case TMsgDlgType::Information:
      return "Information";
    case TMsgDlgType::Confirmation:
      return "Confirm";
    case TMsgDlgType::Custom:
      break;
  }
  return ToStdString(QGuiApplication::applicationDisplayName());
}

TModalResult TQtUiServices::MessageBox(const std::string& message, TMsgDlgType kind,
                                       TMsgDlgButtons buttons, int32_t help_context) {
  // An empty set must become OK before DefaultButtonOf is asked to pick from it.
  if (buttons.Empty()) buttons = {TMsgDlgBtn::OK};
  return MessageBoxDefault(message, kind, buttons, DefaultButtonOf(buttons), help_context);
}

TModalResult TQtUiServices::MessageBoxDefault(const std::string& message, TMsgDlgType kind,
                                              TMsgDlgButtons buttons, TMsgDlgBtn default_button,
                                              int32_t help_context) {
  if (buttons.Empty()) buttons = {TMsgDlgBtn::OK};
  if (!buttons.Contains(default_button)) default_button = DefaultButtonOf(buttons);
  QMessageBox box(QApplication::activeWindow());
  // Without this, Qt would guess the format, and a message that happens to contain tags would be
  // shown as rich text.
  box.setTextFormat(Qt::PlainText);
  box.setText(ToQString(message));
  box.setIcon(IconOf(kind));
  box.setWindowTitle(ToQString(CaptionOf(kind)));
  if (help_context != 0) box.setProperty(kHelpContextProperty, help_context);

  // Indexed by the ordinal of TMsgDlgBtn; the slot of a button the box lacks stays null. The size
  // and the loops rely on Help having the highest ordinal.
  QAbstractButton* by_button[static_cast<int>(TMsgDlgBtn::Help) + 1] = {};
  for (int i = 0; i <= static_cast<int>(TMsgDlgBtn::Help); ++i) {
    const auto button = static_cast<TMsgDlgBtn>(i);
    if (!buttons.Contains(button)) continue;
    if (button == TMsgDlgBtn::All) {
      by_button[i] = box.addButton(QMessageBox::tr("&All"), QMessageBox::YesRole);
    } else {
      by_button[i] = box.addButton(StandardOf(button));
    }
  }
  // The cast gives null for an empty slot, and the choice of a default is then left to Qt.
  if (auto* push = qobject_cast<QPushButton*>(by_button[static_cast<int>(default_button)])) {
    box.setDefaultButton(push);
  }
  // The cancel result has two uses: it picks the button that Escape presses, and it is the answer
  // when the box closes without a known button. If several buttons give this result, the last one
  // in ordinal order is taken.
  const TModalResult cancel = CancelResultOf(buttons);
  for (int i = 0; i <= static_cast<int>(TMsgDlgBtn::Help); ++i) {
    if (by_button[i] && cancel != TModalResult::None &&
        ModalResultOf(static_cast<TMsgDlgBtn>(i)) == cancel) {
      box.setEscapeButton(by_button[i]);
    }
  }

  // The same box is run again after Help, so Help never becomes an answer.
  for (;;) {
    RunModal(box);
    QAbstractButton* clicked = box.clickedButton();
    if (clicked && clicked == by_button[static_cast<int>(TMsgDlgBtn::Help)]) {
      AskForHelp(help_context);
      continue;
    }
    for (int i = 0; i <= static_cast<int>(TMsgDlgBtn::Help); ++i) {
      if (clicked && clicked == by_button[i]) return ModalResultOf(static_cast<TMsgDlgBtn>(i));
    }
    return cancel;
  }
}

std::string TQtUiServices::BrowseForFolder(TWindowHandle owner, const TFolderRequest& request) {
  QWidget* parent = owner ? WidgetOf(owner) : QApplication::activeWindow();
  const QString root = ToQString(request.root_folder);
  const QString initial = ToQString(request.initial_folder);
  // An initial folder outside the root is ignored: with root /data and initial /home, the dialog
  // starts at /data.
  QString start = root;
  if (!initial.isEmpty() && QFileInfo(initial).isDir() &&
      (root.isEmpty() || IsInside(initial, root))) {
    start = initial;
  }
  QFileDialog dialog(parent, ToQString(request.title), start);
  // The sidebar and the return to the root set up below count on Qt's own dialog; a native one
  // need not follow them.
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, !request.include_files);
  dialog.setOption(QFileDialog::ReadOnly, !request.may_create);
  if (!root.isEmpty()) {
    dialog.setSidebarUrls({QUrl::fromLocalFile(root)});
    // Entering a folder outside the root leads back to the root. The root counts as inside itself,
    // so the jump cannot set off another.
    QObject::connect(&dialog, &QFileDialog::directoryEntered, &dialog,
                     [&dialog, root](const QString& folder) {
                       if (!IsInside(folder, root)) dialog.setDirectory(root);
                     });
  }
  if (RunModal(dialog) != QDialog::Accepted) return {};
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return {};
  // A path can be typed without its folder being entered, so the answer is checked too; one
  // outside the root counts as cancelled.
  if (!root.isEmpty() && !IsInside(chosen.first(), root)) return {};
  return ToStdString(chosen.first());
}

bool TQtUiServices::OpenDocument(const std::string& document) { return ShellOpen(document); }

void TQtUiServices::SetAcceptDroppedFiles(TWindowHandle window, bool accept) {
  QWidget* widget = WidgetOf(window);
  if (!widget) return;
  auto* filter =
      widget->findChild<QObject*>(QString::fromLatin1(kDropFilterName), Qt::FindDirectChildrenOnly);
  if (accept) {
    // The window owns the filter as its child. Looking for it first keeps repeated calls from
    // stacking filters.
    if (!filter) widget->installEventFilter(new TDropFilter(widget));
    widget->setAcceptDrops(true);
  } else {
    delete filter;  // removes itself as the window's filter
    widget->setAcceptDrops(false);
  }
}

int32_t TQtUiServices::DroppedFileCount(TDropHandle drop) {
  return static_cast<int32_t>(LocalFilesOf(drop).size());
}

std::string TQtUiServices::DroppedFile(TDropHandle drop, int32_t index) {
  const std::vector<QString> files = LocalFilesOf(drop);
  if (index < 0 || index >= static_cast<int32_t>(files.size())) return {};
  return ToStdString(files[static_cast<std::size_t>(index)]);
}

void TQtUiServices::FinishDrop(TDropHandle /*drop*/) {}

// Event handlers run inside this call, so a caller must expect its own state to have changed on
// return.
void TQtUiServices::Idle() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

bool TQtUiServices::ScreenSize(int32_t& width, int32_t& height) {
  // The acquire pairs with the release in TakeScreenSize: whoever sees the flag set also sees a
  // stored width and height. On false both arguments are left untouched.
  if (!has_screen_.load(std::memory_order_acquire)) return false;
  width = width_.load(std::memory_order_relaxed);
  height = height_.load(std::memory_order_relaxed);
  return true;
}

void TQtUiServices::TakeScreenSize() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) {
    has_screen_.store(false, std::memory_order_release);
    return;
  }
  const QSize size = screen->size();
  width_.store(size.width(), std::memory_order_relaxed);
  height_.store(size.height(), std::memory_order_relaxed);
  has_screen_.store(true, std::memory_order_release);
}

void TQtUiServices::WatchScreens() {
  auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (!application) return;
  // Any geometry signal just reads the current primary screen again, whichever screen sent it. The
  // slot below holds its own copy of this lambda, since the local one is gone once WatchScreens
  // returns.
  const auto watch = [this](QScreen* screen) {
    if (screen) {
      QObject::connect(screen, &QScreen::geometryChanged, &context_, [this] { TakeScreenSize(); });
    }
  };
  QObject::connect(application, &QGuiApplication::primaryScreenChanged, &context_,
                   [this, watch](QScreen* screen) {
                     TakeScreenSize();
                     watch(screen);
                   });
  QObject::connect(application, &QGuiApplication::screenRemoved, &context_,
                   [this] { TakeScreenSize(); });
  watch(QGuiApplication::primaryScreen());
}
