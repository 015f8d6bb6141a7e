#pragma once

// The desktop shell's services: special folders, the folder browser, opening
// files and links, running programs, mail messages and dropped files.
//
// Opening goes to the desktop's opener, xdg-open, started with an argument
// vector and never through a shell. What it may be given is decided here
// (ShellOpenArgument): an http, https or mailto link, a file: link to a local
// file, or the path of a file or folder that exists; anything else (another
// scheme such as javascript:, a name that is neither) is refused before any
// program starts. The opener is not waited for: it may run as long as the
// program it starts.
//
// None of these raises: failures answer false, an empty path or -1. Main
// thread, except where a comment says otherwise.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "foundation/support/UiServices.h"

// The desktop's opener of documents and links.
inline constexpr char kShellOpener[] = "xdg-open";

// The special folders the program asks for. Where the desktop has a
// counterpart they answer it (XDG folders), otherwise the empty path:
//
//   Desktop, DesktopDir       the XDG desktop folder (~/Desktop)
//   Personal                  the documents folder (~/Documents)
//   Templates                 the XDG templates folder (~/Templates)
//   AppData                   $XDG_CONFIG_HOME (~/.config)
//   LocalAppData, AppDataCommon  $XDG_DATA_HOME (~/.local/share): data shared
//                             by the maker's programs is per user here
//   Fonts                     $XDG_DATA_HOME/fonts
//   Programs, StartMenu       $XDG_DATA_HOME/applications
//   StartUp                   $XDG_CONFIG_HOME/autostart
//   ProgramFiles              /opt
//   CommonProgramFiles        /usr/share
//   Recycle, ControlPanel, MyComputer, NetworkDir, Network, Printers, Recent,
//   SendTo, Windows           none: virtual folders or no counterpart
enum class TShellFolder : uint8_t {
  Recycle,
  ControlPanel,
  Desktop,
  DesktopDir,
  MyComputer,
  Fonts,
  NetworkDir,
  Network,
  Personal,
  Printers,
  Programs,
  Recent,
  SendTo,
  StartMenu,
  StartUp,
  Templates,
  AppData,
  AppDataCommon,
  CommonProgramFiles,
  Windows,
  LocalAppData,
  ProgramFiles
};

// The shell folder identifier the folder stands for in stored settings
// (10, 3, 0, 16, ... in the order above).
int32_t ShellFolderIdentifier(TShellFolder folder);

// The folder browser's options and their flags (0x1000, 0x2000, 0x2, 0x8,
// 0x1, 0x4, 0x10, 0x4000, 0x50). Only IncludeFiles (files are listed) and
// NewUI (new folders may be made) change what the browser here does; it
// always lists file-system folders and always has an edit line.
enum class TBrowseOption : uint8_t {
  Computer,
  Printer,
  Domain,
  NFS,
  FSDirs,
  Status,
  Edit,
  IncludeFiles,
  NewUI
};

class TBrowseOptions {
 public:
  constexpr TBrowseOptions() = default;
  constexpr TBrowseOptions(std::initializer_list<TBrowseOption> options) {
    for (TBrowseOption option : options) bits_ |= Bit(option);
  }
  constexpr bool Contains(TBrowseOption option) const { return (bits_ & Bit(option)) != 0; }
  // The browser flags of the set, OR-ed.
  uint32_t Flags() const;

 private:
  static constexpr uint32_t Bit(TBrowseOption option) {
    return uint32_t{1} << static_cast<uint32_t>(option);
  }
  uint32_t bits_ = 0;
};

// The path of a special folder (see the table above), without a trailing
// '/'; empty when the desktop has none.
std::string GetSpecialFolder(TShellFolder folder);
// The same: here both questions have one answer.
std::string GetFolderPath(TShellFolder folder);

// The folder browser, owned by the application's window and rooted at
// `root` (Desktop, the top of the shell's namespace, and any folder without
// a path leave the browser unlimited), with the title and options given;
// `initial_folder` is selected when it opens. True, with the chosen path in
// `result`, when the user chose a folder; false with `result` empty when
// cancelled. `parameter` is the caller's value for the browser's callback,
// which has nothing to carry here.
bool BrowseForFolder(const std::string& initial_folder, const std::string& title, TShellFolder root,
                     std::string& result, TBrowseOptions options, intptr_t parameter);

// The argument the opener is given for `target`, or false when the target is
// refused: an http, https or mailto link (scheme in any case) as it is; a
// file: link whose host is empty or "localhost" and whose path names an
// existing entry, as it is; an existing file or folder, with "./" in front
// when its name begins with '-' (so the opener cannot take it for an
// option). Control characters refuse any target. Any thread.
bool ShellOpenArgument(const std::string& target, std::string& argument);

// Opens a file, folder or link in the program the desktop chooses; true when
// the opener was started with it. How the opener ends is told to the sink
// of unwatched openers (below).
bool ShellOpen(const std::string& file);
// Answers the opener's code when it ended with a failure (xdg-open: 1 bad
// arguments, 2 a file missing, 3 no program for it, 4 the program failed;
// 128 + n when signal n ended it). Runs on the thread that waits for the
// opener, not the caller's.
using TShellOpenFailed = std::function<void(int32_t code)>;
// ShellOpen that tells `on_failed` when the opener ends with a failure,
// whenever that is; without `on_failed`, the sink of unwatched openers.
bool ShellOpen(const std::string& file, TShellOpenFailed on_failed);

// Where the failures of openers that no caller watches go: ShellOpen without
// a callback of its own, the help's pages (AdvHTMLHelps.h) and the report
// viewer's launch (ReportViewers.h) tell it the target they opened and the
// opener's code, on the opener's waiting thread. The program's window points
// it at the user; without a sink (the default) such failures are not told.
using TShellOpenFailedSink = std::function<void(const std::string& target, int32_t code)>;
// Installs `sink` (empty: none) and answers the one installed before. An
// opener keeps the sink that was installed when it started.
TShellOpenFailedSink SetShellOpenFailedSink(TShellOpenFailedSink sink);
// The callback that tells the sink installed now about `target`; empty when
// none is. Any thread.
TShellOpenFailed ShellOpenFailedToSink(const std::string& target);
// Starts `program` as the desktop's opener with `arguments`, not waiting for
// it, and tells `on_failed` (when set) as ShellOpen does. True when it
// started.
bool StartShellOpener(const std::string& program, const std::vector<std::string>& arguments,
                      TShellOpenFailed on_failed);

// The parameters text split into arguments as the callers write it: blanks
// and tabs separate; double quotes group (a doubled quote inside quotes is one
// quote); 2n backslashes before a quote give n backslashes, 2n+1 give n and a
// literal quote; other backslashes are literal. Any thread.
std::vector<std::string> ShellSplitParameters(const std::string& parameters);

// Runs `file` with the parameters (split as above): a program (a path to an
// executable file, or a name found on PATH) is started with them; anything
// else is opened like ShellOpen (the parameters have no use then). True when
// it started; it is not waited for.
bool ShellExecuteParams(const std::string& file, const std::string& parameters);

// The same, then waits without a time limit for the program (or the opener)
// to end and answers its exit code (128 + the signal when a signal ended it);
// -1 when it cannot be started.
int32_t ShellExecuteAndWait(const std::string& file, const std::string& parameters);

// Opens a web address: "http://" is put in front unless it begins with
// "http://" or "https://" (ignoring case); then like ShellOpen.
bool OpenURL(const std::string& address);

// Opens the mail program with a new message: "mailto:" and the address, then
// "?Subject=" and the subject when there is one, then "&" (or "?" without a
// subject) and "Body=" and the body when there is one; subject and body are
// encoded with URLEncode. True when the opener was started with it.
bool SendMail(const std::string& address, const std::string& subject, const std::string& body);

// Files dropped on a window: acceptance on and off, the count and names of a
// drop's files, and its release (through the user-interface services).
void AcceptDroppedFiles(TWindowHandle window);
void RejectDroppedFiles(TWindowHandle window);
int32_t GetDroppedFileCount(TDropHandle drop);
std::string GetDroppedFile(TDropHandle drop, int32_t index);
void FinishDrop(TDropHandle drop);
