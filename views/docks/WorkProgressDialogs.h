#pragma once

// TdlgWorkProgress: the small window a dialog shows while its work runs on
// a worker (a module's RunWork): what is being done, a bar (the work's
// share done, or a moving bar while the share is unknown), the time spent
// and Stop. The window is application-modal and the work's poll pumps the
// events, so the program repaints and answers while a server is silent or
// a disk is slow. Stop (the button, Escape or closing the window) asks the
// work to stop; for work that cannot stop it is disabled, and the work
// ends by its own time-out. Main thread only.

#include <string>

#include "controls/Dialogs.h"
#include "foundation/threads/WorkActions.h"

class QLabel;
class QProgressBar;
class QPushButton;
class TModule;

class TdlgWorkProgress : public TdlgParent {
  Q_OBJECT
 public:
  explicit TdlgWorkProgress(QWidget* parent = nullptr);

  // Shows the window with `status` (plain text), runs `work` as `module`'s
  // work, hides the window. Answers the module's RunWork (false when
  // stopped); what the work raised goes on from here.
  bool Run(TModule& module, const std::string& status, const TWorkAction::TWork& work,
           bool stoppable);
  bool StopRequested() const { return stop_requested_; }

  void btnStopClick();
  // Stops, as the button does; the window stays until the work ends.
  void reject() override;

  QLabel* lblStatus;
  QProgressBar* pbWork;
  QLabel* lblElapsed;
  QPushButton* btnStop;

 private:
  // The module's poll: the bar and the time, then the pending events.
  void Poll();

  TModule* module_ = nullptr;
  bool stop_requested_ = false;
  bool stop_delivered_ = false;
  qint64 started_ = 0;
};

// The same with a module of its own, for a dialog that has none: the window
// titled `title` over `parent`. Answers false when stopped.
bool RunWorkWithProgress(QWidget* parent, const std::string& title, const std::string& status,
                         const TWorkAction::TWork& work, bool stoppable);
