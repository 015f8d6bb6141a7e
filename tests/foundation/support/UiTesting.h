#pragma once

// A user-interface services double for tests: it records every question and
// answers what the test sets, and is installed for its own lifetime.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "foundation/support/UiServices.h"

namespace support_testing {

class TRecordingUiServices final : public TUiServices {
 public:
  struct TBox {
    std::string message;
    TMsgDlgType kind;
    TMsgDlgButtons buttons;
    int32_t help_context;
    TMsgDlgBtn default_button;  // as DefaultButtonOf(buttons) unless given
  };

  TRecordingUiServices() { previous_ = SetUiServices(this); }
  ~TRecordingUiServices() override { SetUiServices(previous_); }

  TModalResult MessageBox(const std::string& message, TMsgDlgType kind, TMsgDlgButtons buttons,
                          int32_t help_context) override {
    boxes.push_back({message, kind, buttons, help_context, DefaultButtonOf(buttons)});
    if (while_open) while_open();
    return NextAnswer();
  }
  TModalResult MessageBoxDefault(const std::string& message, TMsgDlgType kind,
                                 TMsgDlgButtons buttons, TMsgDlgBtn default_button,
                                 int32_t help_context) override {
    boxes.push_back({message, kind, buttons, help_context, default_button});
    if (while_open) while_open();
    return NextAnswer();
  }
  std::string BrowseForFolder(TWindowHandle owner, const TFolderRequest& request) override {
    browse_owner = owner;
    browse_requests.push_back(request);
    return chosen_folder;
  }
  bool OpenDocument(const std::string& document) override {
    opened.push_back(document);
    return true;
  }
  void SetAcceptDroppedFiles(TWindowHandle window, bool accept) override {
    drop_windows.push_back({window, accept});
  }
  int32_t DroppedFileCount(TDropHandle drop) override {
    return drop == kDrop ? static_cast<int32_t>(dropped.size()) : 0;
  }
  std::string DroppedFile(TDropHandle drop, int32_t index) override {
    if (drop != kDrop || index < 0 || index >= static_cast<int32_t>(dropped.size())) return {};
    return dropped[static_cast<std::size_t>(index)];
  }
  void FinishDrop(TDropHandle drop) override { finished.push_back(drop); }
  void Idle() override { ++idles; }
  bool ScreenSize(int32_t& width, int32_t& height) override {
    width = 1280;
    height = 1024;
    return true;
  }

  static constexpr TDropHandle kDrop = 0x5eed;

  TModalResult answer = TModalResult::OK;
  // Answers of the next boxes, in turn; `answer` once they are used up.
  std::deque<TModalResult> answers;
  // Runs while each box is open, before it is answered (what the event
  // loop of a real box would serve meanwhile).
  std::function<void()> while_open;
  std::string chosen_folder;
  std::vector<std::string> dropped;

  std::vector<TBox> boxes;
  std::vector<TFolderRequest> browse_requests;
  TWindowHandle browse_owner = 0;
  std::vector<std::string> opened;
  std::vector<std::pair<TWindowHandle, bool>> drop_windows;
  std::vector<TDropHandle> finished;
  int idles = 0;

 private:
  TModalResult NextAnswer() {
    if (answers.empty()) return answer;
    const TModalResult next = answers.front();
    answers.pop_front();
    return next;
  }

  TUiServices* previous_ = nullptr;
};

}  // namespace support_testing
