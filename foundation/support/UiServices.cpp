/*
 * Routes user-interface requests from lower layers to one process-wide implementation, or to a
 * headless one while the installed pointer is null. The pointer is read afresh on each lookup, so
 * the screen-size query and the idle callback follow a later change of implementation. The button
 * functions turn a set of buttons into a default or a result, and the headless message box builds
 * its answer on them.
 */
#include "foundation/support/UiServices.h"

#include <atomic>

#include "foundation/support/AdvSystem.h"

namespace {

THeadlessUiServices& Headless() {
  static THeadlessUiServices headless;
  return headless;
}

// Atomic because the screen size may be asked from any thread. As a function's static it is also
// ready for calls made during the static initialisation of other files.
std::atomic<TUiServices*>& Installed() {
  static std::atomic<TUiServices*> installed{nullptr};
  return installed;
}

// The screen-size query of the system support, answered by the installed
// implementation.
bool QueryScreenSize(int32_t& width, int32_t& height) {
  return UiServices().ScreenSize(width, height);
}

}  // namespace

TModalResult ModalResultOf(TMsgDlgBtn button) {
  switch (button) {
    case TMsgDlgBtn::Yes:
      return TModalResult::Yes;
    case TMsgDlgBtn::No:
      return TModalResult::No;
    case TMsgDlgBtn::OK:
      return TModalResult::OK;
    case TMsgDlgBtn::Cancel:
      return TModalResult::Cancel;
    case TMsgDlgBtn::Abort:
      return TModalResult::Abort;
    case TMsgDlgBtn::Retry:
      return TModalResult::Retry;
    case TMsgDlgBtn::Ignore:
      return TModalResult::Ignore;
    case TMsgDlgBtn::All:
      return TModalResult::All;
    case TMsgDlgBtn::NoToAll:
      return TModalResult::NoToAll;
    case TMsgDlgBtn::YesToAll:
      return TModalResult::YesToAll;
    case TMsgDlgBtn::Help:
      break;
  }
  return TModalResult::None;
}

// The second loop counts through the enumeration's values, so it relies on Help staying the last
// one. {No, Cancel} holds none of the preferred three and gives No, value 1.
TMsgDlgBtn DefaultButtonOf(TMsgDlgButtons buttons) {
  for (TMsgDlgBtn preferred : {TMsgDlgBtn::OK, TMsgDlgBtn::Yes, TMsgDlgBtn::Retry}) {
    if (buttons.Contains(preferred)) return preferred;
  }
  for (int i = 0; i <= static_cast<int>(TMsgDlgBtn::Help); ++i) {
    const auto button = static_cast<TMsgDlgBtn>(i);
    if (buttons.Contains(button)) return button;
  }
  return TMsgDlgBtn::OK;
}

TModalResult CancelResultOf(TMsgDlgButtons buttons) {
  if (buttons.Contains(TMsgDlgBtn::Cancel)) return TModalResult::Cancel;
  if (buttons.Contains(TMsgDlgBtn::No)) return TModalResult::No;
  if (buttons.Contains(TMsgDlgBtn::OK)) return TModalResult::OK;
  return TModalResult::None;
}

TModalResult THeadlessUiServices::MessageBox(const std::string& message, TMsgDlgType kind,
                                             TMsgDlgButtons buttons, int32_t /*help_context*/) {
  const TModalResult answer = AnswerOf(buttons);
  // The event runs on the caller's thread before the answer is returned, so a slow handler delays
  // the caller and an exception from it replaces the answer.
  if (on_answer_) on_answer_(message, kind, answer);
  return answer;
}

// The empty set is tested first because CancelResultOf would give None for it. {Abort, Retry,
// Ignore} has no escape result and gives Abort; {Yes, YesToAll} offers no refusal and gives None.
TModalResult THeadlessUiServices::AnswerOf(TMsgDlgButtons buttons) {
  if (buttons.Empty()) return TModalResult::OK;  // a box always has OK
  const TModalResult escape = CancelResultOf(buttons);
  if (escape != TModalResult::None) return escape;
  for (TMsgDlgBtn refusal : {TMsgDlgBtn::Abort, TMsgDlgBtn::NoToAll}) {
    if (buttons.Contains(refusal)) return ModalResultOf(refusal);
  }
  return TModalResult::None;
}

std::string THeadlessUiServices::BrowseForFolder(TWindowHandle /*owner*/,
                                                 const TFolderRequest& /*request*/) {
  return {};
}

bool THeadlessUiServices::OpenDocument(const std::string& /*document*/) { return false; }

void THeadlessUiServices::SetAcceptDroppedFiles(TWindowHandle /*window*/, bool /*accept*/) {}

int32_t THeadlessUiServices::DroppedFileCount(TDropHandle /*drop*/) { return 0; }

std::string THeadlessUiServices::DroppedFile(TDropHandle /*drop*/, int32_t /*index*/) { return {}; }

void THeadlessUiServices::FinishDrop(TDropHandle /*drop*/) {}

void THeadlessUiServices::Idle() {}

// Leaves width and height untouched, so a caller must test the result before using them.
bool THeadlessUiServices::ScreenSize(int32_t& /*width*/, int32_t& /*height*/) { return false; }

TUiServices& UiServices() {
  // The acquire pairs with the exchange in SetUiServices: a thread that sees the new pointer also
  // sees the object built behind it.
  TUiServices* installed = Installed().load(std::memory_order_acquire);
  return installed ? *installed : Headless();
}

TUiServices* SetUiServices(TUiServices* services) {
  TUiServices* previous = Installed().exchange(services, std::memory_order_acq_rel);
  // Follows the exchange, so a newly registered query already finds the new implementation. With
  // nullptr the query is removed instead of being passed to the headless one.
  SetScreenSizeQuery(services ? &QueryScreenSize : nullptr);
  return previous;
}

std::function<void()> UiIdleEvent() {
  return [] { UiServices().Idle(); };
}
