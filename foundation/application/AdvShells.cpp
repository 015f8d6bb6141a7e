/*
 * Opens files, links and programs through the desktop, finds the user's special folders, and
 * passes folder browsing and file drops to the user-interface services. Every target meant for the
 * opener is first vetted by ShellOpenArgument, which decides what may be passed and in which form.
 * StartShellOpener then starts the process, either detached or watched by a failure callback.
 * Callers that give no callback share one locked sink, which is copied when the opener is started.
 * The ShellExecute functions try the name as a program first and treat it as a document only when
 * none is found.
 */
#include "foundation/application/AdvShells.h"

#include <mutex>
#include <string_view>
#include <utility>

#include "foundation/application/AdvApplications.h"
#include "foundation/objects/AsciiCase.h"
#include "foundation/support/AdvEncodings.h"
#include "platform/FileStatus.h"
#include "platform/Folders.h"
#include "platform/Processes.h"
#include "platform/Programs.h"

namespace {

// The size test keeps the root folder: "/a//" becomes "/a", but "/" stays "/". An empty path stays
// empty.
std::string WithoutTrailingSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// `base` (with its trailing '/') and a sub-folder; empty when base is.
std::string Below(const std::string& base, const char* sub) {
  return base.empty() ? base : base + sub;
}

bool HasControlCharacter(std::string_view text) {
  for (const char c : text) {
    // The cast matters where char is signed: bytes of 0x80 and above, as in UTF-8 names, would be
    // negative and count as control characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  }
  return false;
}

bool Exists(const std::string& path) {
  platform::FileStatus status;
  return platform::QueryFile(path, status) && status.target_kind != platform::FileKind::kNone;
}

// The scheme of a link ("http" of "http://a"); empty when the text does not
// begin with one. A scheme is a letter followed by letters, digits, '+', '-'
// or '.', then ':'; one letter alone is not taken for one.
std::string_view SchemeOf(std::string_view text) {
  if (text.empty() || !((text[0] >= 'a' && text[0] <= 'z') || (text[0] >= 'A' && text[0] <= 'Z'))) {
    return {};
  }
  for (std::size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ':') return i >= 2 ? text.substr(0, i) : std::string_view();
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                         (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    if (!allowed) return {};
  }
  return {};
}

// A file: link that names an existing local entry.
bool IsLocalFileLink(std::string_view link) {
  // The caller has already matched the scheme "file", so the text holds at least these five
  // characters and substr cannot throw.
  std::string_view rest = link.substr(5);  // after "file:"
  if (rest.substr(0, 2) != "//") return false;
  rest.remove_prefix(2);
  const std::size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return false;
  const std::string_view host = rest.substr(0, slash);
  if (!host.empty() && !AsciiEqualsIgnoreCase(host, "localhost")) return false;
  std::string_view path = rest.substr(slash);
  // The query and fragment are cut before decoding, so a '?' or '#' that appears only through
  // decoding stays part of the file name.
  path = path.substr(0, path.find_first_of("?#"));
  return Exists(DecodeURL(path));
}

// The sink of opener failures that no caller watches.
struct TUnwatchedOpeners {
  std::mutex lock;
  TShellOpenFailedSink sink;
};

TUnwatchedOpeners& UnwatchedOpeners() {
  static TUnwatchedOpeners unwatched;
  return unwatched;
}

bool StartDetached(const std::string& program, const std::vector<std::string>& arguments) {
  return platform::StartDetachedProcess(program, arguments) == 0;
}

int32_t RunAndWait(const std::string& program, const std::vector<std::string>& arguments) {
  platform::ProcessStatus status;
  if (platform::RunProcess(program, arguments, status) != 0) return -1;
  // A process ended by a signal is reported as 128 plus the signal number, as shells do: signal 9
  // gives 137. The -1 above means that the process could not be run.
  return status.exited ? status.exit_code : 128 + status.signal;
}

// The program that `file` names, or empty when it names none (a document).
std::string ProgramOf(const std::string& file) {
  if (file.empty() || HasControlCharacter(file)) return {};
  return platform::FindProgramOnPath(file);
}

}  // namespace

int32_t ShellFolderIdentifier(TShellFolder folder) {
  // The enumerator's value is the index, so the order of this table must follow the order of
  // TShellFolder. A new enumerator needs its entry at the same position.
  static constexpr int32_t kIdentifiers[] = {10, 3, 0,  16, 17, 20, 19, 18, 5,  4,  2,
                                             8,  9, 11, 7,  21, 26, 35, 43, 36, 28, 38};
  return kIdentifiers[static_cast<std::size_t>(folder)];
}

uint32_t TBrowseOptions::Flags() const {
  // Bit i of bits_ selects entry i, so the order must match TBrowseOption. Bits 0 and 2 give
  // 0x1000 | 0x2 = 0x1002. The values are joined with OR because they can overlap: 0x50 already
  // contains 0x10.
  static constexpr uint32_t kFlags[] = {0x1000, 0x2000, 0x2, 0x8, 0x1, 0x4, 0x10, 0x4000, 0x50};
  uint32_t flags = 0;
  for (std::size_t i = 0; i < std::size(kFlags); ++i) {
    if (bits_ & (uint32_t{1} << i)) flags |= kFlags[i];
  }
  return flags;
}

std::string GetSpecialFolder(TShellFolder folder) {
  std::string path;
  switch (folder) {
    case TShellFolder::Desktop:
    case TShellFolder::DesktopDir:
      path = platform::UserDirFolder("DESKTOP", "Desktop");
      break;
    case TShellFolder::Personal:
      path = platform::DocumentsFolder();
      break;
    case TShellFolder::Templates:
      path = platform::UserDirFolder("TEMPLATES", "Templates");
      break;
    case TShellFolder::AppData:
      path = platform::ConfigHomeFolder();
      break;
    case TShellFolder::LocalAppData:
    case TShellFolder::AppDataCommon:
      path = platform::DataHomeFolder();
      break;
    case TShellFolder::Fonts:
      path = Below(platform::DataHomeFolder(), "fonts");
      break;
    case TShellFolder::Programs:
    case TShellFolder::StartMenu:
      path = Below(platform::DataHomeFolder(), "applications");
      break;
    case TShellFolder::StartUp:
      path = Below(platform::ConfigHomeFolder(), "autostart");
      break;
    case TShellFolder::ProgramFiles:
      path = "/opt";
      break;
    case TShellFolder::CommonProgramFiles:
      path = "/usr/share";
      break;
    // These folders have no counterpart here and give an empty path, so callers have to be ready
    // for an empty answer.
    case TShellFolder::Recycle:
    case TShellFolder::ControlPanel:
    case TShellFolder::MyComputer:
    case TShellFolder::NetworkDir:
    case TShellFolder::Network:
    case TShellFolder::Printers:
    case TShellFolder::Recent:
    case TShellFolder::SendTo:
    case TShellFolder::Windows:
      break;
  }
  return WithoutTrailingSlash(std::move(path));
}

std::string GetFolderPath(TShellFolder folder) { return GetSpecialFolder(folder); }

bool BrowseForFolder(const std::string& initial_folder, const std::string& title, TShellFolder root,
                     std::string& result, TBrowseOptions options, intptr_t /*parameter*/) {
  TFolderRequest request;
  request.title = title;
  request.initial_folder = initial_folder;
  // The desktop as the browser's root is the top of the whole namespace: no
  // limit, as on the desktop shell, rather than the desktop folder alone.
  request.root_folder = root == TShellFolder::Desktop ? std::string() : GetSpecialFolder(root);
  request.include_files = options.Contains(TBrowseOption::IncludeFiles);
  request.may_create = options.Contains(TBrowseOption::NewUI);
  // No application is registered before TAdvApplication::Initialise has run; the request then goes
  // out with window 0.
  TAdvApplication* application = AdvApplication();
  // The caller's string is overwritten in either case, so a browse that yields no folder leaves it
  // empty rather than at its old value.
  result = UiServices().BrowseForFolder(application ? application->GetHandle() : 0, request);
  return !result.empty();
}

// Decides what the opener may receive: a link with one of four schemes, or an existing local path.
// The argument is cleared first, so it is empty whenever the answer is false.
bool ShellOpenArgument(const std::string& target, std::string& argument) {
  argument.clear();
  if (target.empty() || HasControlCharacter(target)) return false;
  const std::string_view scheme = SchemeOf(target);
  if (!scheme.empty()) {
    const bool allowed = AsciiEqualsIgnoreCase(scheme, "http") ||
                         AsciiEqualsIgnoreCase(scheme, "https") ||
                         AsciiEqualsIgnoreCase(scheme, "mailto") ||
                         (AsciiEqualsIgnoreCase(scheme, "file") && IsLocalFileLink(target));
    if (!allowed) return false;
    argument = target;
    return true;
  }
  if (!Exists(target)) return false;
  // A relative name such as "-v" becomes "./-v", so that the opener reads it as a file and not as
  // an option.
  argument = target[0] == '-' ? "./" + target : target;
  return true;
}

bool ShellOpen(const std::string& file) { return ShellOpen(file, nullptr); }

bool ShellOpen(const std::string& file, TShellOpenFailed on_failed) {
  std::string argument;
  if (!ShellOpenArgument(file, argument)) return false;
  if (!on_failed) on_failed = ShellOpenFailedToSink(file);
  return StartShellOpener(kShellOpener, {argument}, std::move(on_failed));
}

TShellOpenFailedSink SetShellOpenFailedSink(TShellOpenFailedSink sink) {
  TUnwatchedOpeners& unwatched = UnwatchedOpeners();
  std::lock_guard<std::mutex> guard(unwatched.lock);
  // After the swap the parameter holds the previous sink, which is returned so that the caller can
  // put it back later.
  std::swap(unwatched.sink, sink);
  return sink;
}

// Copies the current sink into the callback, so a later SetShellOpenFailedSink does not affect
// openers already started. The sink is also called without the lock held, which lets it install
// another one. With no sink the result is empty, and StartShellOpener then starts the process
// unwatched.
TShellOpenFailed ShellOpenFailedToSink(const std::string& target) {
  TShellOpenFailedSink sink;
  {
    TUnwatchedOpeners& unwatched = UnwatchedOpeners();
    std::lock_guard<std::mutex> guard(unwatched.lock);
    sink = unwatched.sink;
  }
  if (!sink) return {};
  return [sink = std::move(sink), target](int32_t code) { sink(target, code); };
}

// The answer tells only whether the process started. A later non-zero exit or a signal is reported
// through on_failed, and an exit code of 0 is not reported.
bool StartShellOpener(const std::string& program, const std::vector<std::string>& arguments,
                      TShellOpenFailed on_failed) {
  if (!on_failed) return StartDetached(program, arguments);
  const auto on_exit = [on_failed = std::move(on_failed)](const platform::ProcessStatus& status) {
    if (status.exited && status.exit_code == 0) return;
    on_failed(status.exited ? status.exit_code : 128 + status.signal);
  };
  return platform::StartWatchedProcess(program, arguments, on_exit) == 0;
}

// Splits a command line at spaces and tabs outside quotes. Quotes group text and are removed, so a
// "b c" gives two arguments, a and b c. An unclosed quote runs to the end of the text.
std::vector<std::string> ShellSplitParameters(const std::string& parameters) {
  std::vector<std::string> arguments;
  std::string current;
  bool in_argument = false;
  bool quoted = false;
  std::size_t i = 0;
  const std::size_t n = parameters.size();
  while (i < n) {
    const char c = parameters[i];
    if (!quoted && (c == ' ' || c == '\t')) {
      if (in_argument) arguments.push_back(std::move(current));
      // The string was moved from when an argument was stored, so clear puts it back into a known
      // empty state.
      current.clear();
      in_argument = false;
      ++i;
      continue;
    }
    // Set even when the character is a quote, so that "" yields an empty argument instead of
    // vanishing.
    in_argument = true;
    if (c == '\\') {
      std::size_t count = 0;
      while (i < n && parameters[i] == '\\') {
        ++count;
        ++i;
      }
      // Backslashes are special only before a quote, where each pair gives one. Three and a quote
      // give one backslash and a literal quote. Two and a quote give one backslash, and the quote
      // is left for the next pass to open or close quoting. Elsewhere, as in a\b, they are kept as
      // they are.
      if (i < n && parameters[i] == '"') {
        current.append(count / 2, '\\');
        if (count % 2 == 1) {
          current += '"';
          ++i;
        }
      } else {
        current.append(count, '\\');
      }
      continue;
    }
    if (c == '"') {
      // Inside quotes a doubled quote stands for one literal quote, and quoting goes on after it.
      if (quoted && i + 1 < n && parameters[i + 1] == '"') {
        current += '"';
        i += 2;
        continue;
      }
      quoted = !quoted;
      ++i;
      continue;
    }
    current += c;
    ++i;
  }
  if (in_argument) arguments.push_back(std::move(current));
  return arguments;
}

// The parameters are used only when the name resolves to a program; a document is opened without
// them.
bool ShellExecuteParams(const std::string& file, const std::string& parameters) {
  const std::string program = ProgramOf(file);
  if (!program.empty()) return StartDetached(program, ShellSplitParameters(parameters));
  return ShellOpen(file);
}

// For a document the wait covers the opener process, and the result is that process's exit code. A
// refused target gives -1, the same as a process that could not be run.
int32_t ShellExecuteAndWait(const std::string& file, const std::string& parameters) {
  const std::string program = ProgramOf(file);
  if (!program.empty()) return RunAndWait(program, ShellSplitParameters(parameters));
  std::string argument;
  if (!ShellOpenArgument(file, argument)) return -1;
  return RunAndWait(kShellOpener, {argument});
}

bool OpenURL(const std::string& address) {
  const std::string_view text(address);
  const bool has_scheme = AsciiEqualsIgnoreCase(text.substr(0, 7), "http://") ||
                          AsciiEqualsIgnoreCase(text.substr(0, 8), "https://");
  return ShellOpen(has_scheme ? address : "http://" + address);
}

bool SendMail(const std::string& address, const std::string& subject, const std::string& body) {
  std::string link = "mailto:" + address;
  if (!subject.empty()) link += "?Subject=" + URLEncode(subject);
  // The first field starts with '?' and the next with '&'. Subject "A" and body "B" give
  // "?Subject=A&Body=B", while a body alone gives "?Body=B". Encoding keeps an '&' or a line break
  // in the text from being read as part of the link.
  if (!body.empty()) link += (subject.empty() ? "?Body=" : "&Body=") + URLEncode(body);
  return ShellOpen(link);
}

void AcceptDroppedFiles(TWindowHandle window) { UiServices().SetAcceptDroppedFiles(window, true); }

void RejectDroppedFiles(TWindowHandle window) { UiServices().SetAcceptDroppedFiles(window, false); }

int32_t GetDroppedFileCount(TDropHandle drop) { return UiServices().DroppedFileCount(drop); }

std::string GetDroppedFile(TDropHandle drop, int32_t index) {
  return UiServices().DroppedFile(drop, index);
}

void FinishDrop(TDropHandle drop) { UiServices().FinishDrop(drop); }
