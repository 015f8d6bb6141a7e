/*
 * Replaces the program's UI services for the lifetime of one object. The constructor wraps the
 * current services in a TServices and installs it; message boxes and folder choices then go to the
 * headless implementation, while the other calls are forwarded to the wrapped services. The
 * destructor switches the dock back and reinstalls what was there before.
 */
#include "views/main/UnattendedRuns.h"

#include "app/Logs.h"
#include "app/UnattendedAnswers.h"
#include "foundation/support/UiServices.h"
#include "views/docks/DockTalladors.h"

// The headless answers for what would wait on a person; the services
// installed before for everything else.
class TUnattendedRun::TServices final : public TUiServices {
 public:
  TServices(TUiServices& window, TTextLog* log) : window_(window) {
    // The callback keeps its own copy of the log pointer; with no log the answers are still given,
    // just not recorded.
    headless_.SetOnAnswer([log](const std::string& message, TMsgDlgType, TModalResult answer) {
      if (log) log->Write(UnattendedAnswerLine(message, answer), 1);
    });
  }

  TModalResult MessageBox(const std::string& message, TMsgDlgType kind, TMsgDlgButtons buttons,
                          int32_t help_context) override {
    return headless_.MessageBox(message, kind, buttons, help_context);
  }
  std::string BrowseForFolder(TWindowHandle owner, const TFolderRequest& request) override {
    return headless_.BrowseForFolder(owner, request);
  }
  bool OpenDocument(const std::string& document) override {
    return window_.OpenDocument(document);
  }
  void SetAcceptDroppedFiles(TWindowHandle window, bool accept) override {
    window_.SetAcceptDroppedFiles(window, accept);
  }
  int32_t DroppedFileCount(TDropHandle drop) override { return window_.DroppedFileCount(drop); }
  std::string DroppedFile(TDropHandle drop, int32_t index) override {
    return window_.DroppedFile(drop, index);
  }
  void FinishDrop(TDropHandle drop) override { window_.FinishDrop(drop); }
  void Idle() override { window_.Idle(); }
  bool ScreenSize(int32_t& width, int32_t& height) override {
    return window_.ScreenSize(width, height);
  }

 private:
  TUiServices& window_;
  THeadlessUiServices headless_;
};

// UiServices() is read here, before the swap below. Read after it, the wrapper would forward to
// itself without end.
TUnattendedRun::TUnattendedRun(TTextLog* log, TdckTallador* dock)
    : services_(std::make_unique<TServices>(UiServices(), log)), dock_(dock) {
  previous_ = SetUiServices(services_.get());
  if (dock_) dock_->SetUnattended(true);
}

TUnattendedRun::~TUnattendedRun() {
  if (dock_) dock_->SetUnattended(false);
  // Runs before the members are destroyed, so the installed pointer never outlives services_.
  SetUiServices(previous_);
}
