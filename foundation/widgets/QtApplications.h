#pragma once

// The Qt platform application: the QApplication the program's application
// object (TAdvApplication, foundation/application/AdvApplications.h) runs on.
//
// - Exceptions never cross Qt's event dispatch: the program's QApplication
//   catches what leaves an event handler (notify), and every GuardQtCall
//   (QtGuards.h) reports to the same place: the application's exception
//   event, so HandleException shows the reason alone.
// - F1 asks the application's help event for context help (command 1) with
//   the help context of the widget that has the focus: its integer property
//   "helpContext", or the first one found on its parents (0 when none).
// - While it runs, the Qt user-interface services (QtUiServices.h) are the
//   installed ones.
// - The first form made with CreateForm is the main form: it is shown when
//   the loop starts (unless SetShowMainForm(false)), its window is the
//   application's handle, and the program ends when the last window closes.
//
// Main (GUI) thread only.

#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "foundation/application/AdvApplications.h"
#include "foundation/objects/AdvExceptions.h"
#include "foundation/widgets/QtGuards.h"

class TQtUiServices;

// The program's QApplication.
class TAdvQApplication : public QApplication {
 public:
  // `argc` and `argv` must outlive the object (Qt keeps them).
  TAdvQApplication(int& argc, char** argv);

  // Delivers the event; an exception that leaves the receiver is reported
  // (ReportQtException) and the event counts as not handled.
  bool notify(QObject* receiver, QEvent* event) override;
};

class TQtPlatformApplication final : public TPlatformApplication {
 public:
  TQtPlatformApplication();
  // Frees the forms, then the QApplication it made; puts back the user-
  // interface services and the Qt exception handler it replaced.
  ~TQtPlatformApplication() override;

  // Makes a TAdvQApplication of the program's path and arguments, unless a
  // QApplication exists already (then that one is used); installs the Qt
  // user-interface services, the help filter and the title.
  void Initialise(const TAdvParameters& parameters) override;
  void SetExceptionEvent(TPlatformExceptionEvent event) override;
  void SetHelpEvent(TPlatformHelpEvent event) override;
  // Shows the main form (when wanted) and runs the event loop until it is
  // quit; nothing when already terminated.
  void Run() override;
  void ProcessMessages() override;
  // Quits the event loop.
  void Terminate() override;
  bool Terminated() const override;
  std::string Title() const override;
  void SetTitle(const std::string& title) override;
  TWindowHandle Handle() const override;
  void SetShowMainForm(bool show) override;

  // A new top-level form of class `Form` (made with no parent), owned here.
  template <class Form>
  Form* CreateForm() {
    auto* form = new Form();
    AdoptForm(form);
    return form;
  }
  QWidget* MainForm() const;

 private:
  class THelpFilter;
  void AdoptForm(QWidget* form);

  std::vector<std::string> arguments_;
  std::vector<char*> argv_;
  int argc_ = 0;
  std::unique_ptr<TAdvQApplication> own_application_;
  std::unique_ptr<TQtUiServices> ui_services_;
  TUiServices* previous_services_ = nullptr;
  std::unique_ptr<THelpFilter> help_filter_;
  bool handler_installed_ = false;
  TQtExceptionHandler previous_handler_;
  TPlatformExceptionEvent exception_event_;
  TPlatformHelpEvent help_event_;
  std::vector<QPointer<QWidget>> forms_;
  std::string title_;
  bool show_main_form_ = true;
  bool terminated_ = false;
};

// Makes every TAdvApplication made from now on run on the Qt platform
// application.
void InstallQtPlatformApplication();

// The Qt platform application of an application object; none when it runs
// on another.
TQtPlatformApplication* QtPlatformOf(const TAdvApplication& application);

// The application's CreateForm: a new top-level form of class `Form`, made
// through its Qt platform application, which owns it (the first is the main
// form). An application on another platform has no forms: EAdvanced
// "CreateForm".
template <class Form>
Form* CreateForm(TAdvApplication& application) {
  TQtPlatformApplication* platform = QtPlatformOf(application);
  if (!platform) throw EAdvanced("CreateForm", "The application runs without forms.");
  return platform->CreateForm<Form>();
}
