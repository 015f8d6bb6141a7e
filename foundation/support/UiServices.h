#pragma once

// What the foundation and the model ask of the user interface, through one
// small interface: message boxes and confirmations, the folder browser,
// opening a document or link, files dropped on a window, the idle callback of
// long work and the screen's size. Code below the user interface never calls
// a GUI itself.
//
// Two implementations: the headless one here, which refuses every question
// and never blocks (tests, scheduled runs without a
// display), and the Qt one of the widgets layer, which the GUI installs.
// Installing any implementation also makes it answer SystemScreenResolution.
//
// Threads: questions, the folder browser, drops and Idle belong to the main
// thread; ScreenSize may be asked from any thread.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

// A window of the user interface (in the Qt implementation a QWidget*); 0 is
// none.
using TWindowHandle = uintptr_t;
// The data of one drop on a window (in the Qt implementation the drop's
// const QMimeData*); valid while the drop event is handled.
using TDropHandle = uintptr_t;

// The kinds of message box: the icon and the caption ("Warning", "Error",
// "Information", "Confirm"; a custom box has the application's title).
enum class TMsgDlgType : uint8_t { Warning, Error, Information, Confirmation, Custom };

// The buttons of a message box, in the order they are shown.
enum class TMsgDlgBtn : uint8_t {
  Yes,
  No,
  OK,
  Cancel,
  Abort,
  Retry,
  Ignore,
  All,
  NoToAll,
  YesToAll,
  Help
};

// A set of buttons.
class TMsgDlgButtons {
 public:
  constexpr TMsgDlgButtons() = default;
  constexpr TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> buttons) {
    for (TMsgDlgBtn button : buttons) bits_ |= Bit(button);
  }
  constexpr bool Contains(TMsgDlgBtn button) const { return (bits_ & Bit(button)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }
  friend constexpr bool operator==(TMsgDlgButtons, TMsgDlgButtons) = default;

 private:
  static constexpr uint32_t Bit(TMsgDlgBtn button) {
    return uint32_t{1} << static_cast<uint32_t>(button);
  }
  uint32_t bits_ = 0;
};

// What closed a message box: the button pressed (None when the box was closed
// without one). The numbers are those the stored forms and callers know.
enum class TModalResult : int32_t {
  None = 0,
  OK = 1,
  Cancel = 2,
  Abort = 3,
  Retry = 4,
  Ignore = 5,
  Yes = 6,
  No = 7,
  All = 8,
  NoToAll = 9,
  YesToAll = 10
};

// The result a button gives; the Help button closes nothing (None).
TModalResult ModalResultOf(TMsgDlgBtn button);

// The button that Enter presses: OK, else Yes, else Retry, else the first
// button of the set in the order above; OK for an empty set (a box always has
// one).
TMsgDlgBtn DefaultButtonOf(TMsgDlgButtons buttons);

// The button that Escape presses: Cancel, else No, else OK when present;
// None when the set has none of them.
TModalResult CancelResultOf(TMsgDlgButtons buttons);

// What the folder browser is asked for.
struct TFolderRequest {
  std::string title;
  std::string initial_folder;  // selected when the browser opens; may be empty
  std::string root_folder;     // the browser stays inside it; empty: anywhere
  bool include_files = false;  // files are listed besides the folders
  bool may_create = false;     // the user may make new folders
};

class TUiServices {
 public:
  TUiServices() = default;
  TUiServices(const TUiServices&) = delete;
  TUiServices& operator=(const TUiServices&) = delete;
  virtual ~TUiServices() = default;

  // A modal message box with the buttons given (OK when none); answers the
  // button pressed. `help_context` is the help topic that F1 or the Help
  // button shows (0: none).
  virtual TModalResult MessageBox(const std::string& message, TMsgDlgType kind,
                                  TMsgDlgButtons buttons, int32_t help_context) = 0;
  // As MessageBox, with `default_button` (one of `buttons`) as the button
  // that Enter presses, for questions whose safe answer is not the usual
  // default. An implementation without a default of its own (the headless
  // one never consents anyway) answers MessageBox.
  virtual TModalResult MessageBoxDefault(const std::string& message, TMsgDlgType kind,
                                         TMsgDlgButtons buttons, TMsgDlgBtn /*default_button*/,
                                         int32_t help_context) {
    return MessageBox(message, kind, buttons, help_context);
  }

  // The folder browser, owned by `owner` (0: the active window); the chosen
  // folder's path, empty when cancelled.
  virtual std::string BrowseForFolder(TWindowHandle owner, const TFolderRequest& request) = 0;

  // Opens a document or a link in the program the desktop chooses; true when
  // it was handed over.
  virtual bool OpenDocument(const std::string& document) = 0;

  // Turns the window's acceptance of dropped files on or off.
  virtual void SetAcceptDroppedFiles(TWindowHandle window, bool accept) = 0;
  // The number of files in a drop, and the path of one (empty when the index
  // is out of range).
  virtual int32_t DroppedFileCount(TDropHandle drop) = 0;
  virtual std::string DroppedFile(TDropHandle drop, int32_t index) = 0;
  // Releases what the drop holds.
  virtual void FinishDrop(TDropHandle drop) = 0;

  // Lets the user interface handle what waits (input, painting) while long
  // work runs on the calling thread.
  virtual void Idle() = 0;

  // The primary screen's size in pixels; false when there is no screen. Safe
  // from any thread.
  virtual bool ScreenSize(int32_t& width, int32_t& height) = 0;
};

// The implementation for runs without a display. A message box is answered at
// once and never with consent, since nobody read it: Cancel where offered,
// else No, else OK (as Escape would), else Abort, else No to all, else the box
// counts as closed without a button (None); never Yes, Yes to all, All, Retry
// or Ignore. The folder browser is cancelled, nothing is opened, drops hold
// no files, Idle does nothing and there is no screen.
class THeadlessUiServices final : public TUiServices {
 public:
  // Receives each message box and the answer given, so that the program can
  // keep a record of what was decided for nobody.
  using TAnswerEvent =
      std::function<void(const std::string& message, TMsgDlgType kind, TModalResult answer)>;
  void SetOnAnswer(TAnswerEvent event) { on_answer_ = std::move(event); }

  TModalResult MessageBox(const std::string& message, TMsgDlgType kind, TMsgDlgButtons buttons,
                          int32_t help_context) override;
  std::string BrowseForFolder(TWindowHandle owner, const TFolderRequest& request) override;
  bool OpenDocument(const std::string& document) override;
  void SetAcceptDroppedFiles(TWindowHandle window, bool accept) override;
  int32_t DroppedFileCount(TDropHandle drop) override;
  std::string DroppedFile(TDropHandle drop, int32_t index) override;
  void FinishDrop(TDropHandle drop) override;
  void Idle() override;
  bool ScreenSize(int32_t& width, int32_t& height) override;

 private:
  static TModalResult AnswerOf(TMsgDlgButtons buttons);

  TAnswerEvent on_answer_;
};

// The installed implementation; the headless one when none is installed.
TUiServices& UiServices();

// Installs `services` (not owned; it must stay alive while installed) and
// answers the one installed before (nullptr for the headless default).
// nullptr goes back to the headless one. Main thread, before or after the
// work that uses it, not during.
TUiServices* SetUiServices(TUiServices* services);

// An idle callback for long work (TActionEngine::SetOnIdle) that calls Idle
// of whatever implementation is installed when it runs.
std::function<void()> UiIdleEvent();
