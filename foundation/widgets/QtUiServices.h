#pragma once

// The user-interface services of the GUI (see foundation/support/UiServices.h),
// on Qt Widgets: message boxes are QMessageBoxes (plain text, the icon and
// caption of their kind, the default and escape buttons of UiServices.h); the
// folder browser is Qt's own folder dialog; documents and links go to
// ShellOpen; windows are QWidget*, drops are the drop event's
// const QMimeData*, of which the local files count; Idle processes pending
// events; the screen size is the primary screen's, kept up to date as
// screens change, so that any thread may ask.
//
// Made and used on the GUI thread, after the QApplication; installed by the
// Qt platform application (QtApplications.h) or by whoever makes one.

#include <atomic>
#include <memory>
#include <string>

#include <QObject>

#include "foundation/support/UiServices.h"

class QWidget;

class TQtUiServices final : public TUiServices {
 public:
  TQtUiServices();
  ~TQtUiServices() override;

  // The box stays open while its Help button is pressed: that asks the
  // program's application for help on the box's context (as F1 does).
  TModalResult MessageBox(const std::string& message, TMsgDlgType kind, TMsgDlgButtons buttons,
                          int32_t help_context) override;
  // A default button that is not among the buttons leaves the usual one.
  TModalResult MessageBoxDefault(const std::string& message, TMsgDlgType kind,
                                 TMsgDlgButtons buttons, TMsgDlgBtn default_button,
                                 int32_t help_context) override;
  // Stays inside the root folder when there is one; starts at the initial
  // folder when it exists, else at the root.
  std::string BrowseForFolder(TWindowHandle owner, const TFolderRequest& request) override;
  bool OpenDocument(const std::string& document) override;
  // Accepting: the window takes drags of local files (the drop itself goes to
  // its dropEvent, which passes event->mimeData() as the drop).
  void SetAcceptDroppedFiles(TWindowHandle window, bool accept) override;
  int32_t DroppedFileCount(TDropHandle drop) override;
  std::string DroppedFile(TDropHandle drop, int32_t index) override;
  // Nothing to release: the drop event owns its data.
  void FinishDrop(TDropHandle drop) override;
  void Idle() override;
  bool ScreenSize(int32_t& width, int32_t& height) override;

  // The caption a box of the kind has.
  static std::string CaptionOf(TMsgDlgType kind);

 private:
  void WatchScreens();
  void TakeScreenSize();

  QObject context_;  // ties the screen connections to this object's life
  std::atomic<int32_t> width_{0};
  std::atomic<int32_t> height_{0};
  std::atomic<bool> has_screen_{false};
};

// The window a handle stands for (none for 0).
inline QWidget* WidgetOf(TWindowHandle window) { return reinterpret_cast<QWidget*>(window); }
inline TWindowHandle HandleOf(const QWidget* widget) {
  return reinterpret_cast<TWindowHandle>(widget);
}
