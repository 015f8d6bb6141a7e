/*
 * Maps help commands to pages in a folder and starts the desktop's opener on them. HTMLHelpLoad
 * stores the opener's path in a shared, locked binding, and HTMLHelpCall reads it, so loading has
 * to come before the first call. TAdvHTMLHelp sends its Show methods through Call, which may
 * divert a missing page to a handler and otherwise keeps the answer in last_result_.
 */
#include "foundation/application/AdvHTMLHelps.h"

#include <mutex>

#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/application/AdvShells.h"
#include "foundation/objects/AsciiCase.h"
#include "platform/FileStatus.h"
#include "platform/Programs.h"

namespace {

struct THelpBinding {
  std::mutex lock;
  std::string viewer;  // the bound opener's path; empty when nothing is bound
};

THelpBinding& Binding() {
  static THelpBinding binding;
  return binding;
}

void ShowHelpError(const std::string& message) {
  MessageBox(message, TMsgDlgType::Error, {TMsgDlgBtn::OK}, 0);
}

// Adds a slash only where one is needed: "/h" and "/h/" both give "/h/a.htm" for "a.htm". An empty
// folder gives the bare name, which is then relative to the working directory.
std::string InFolder(const std::string& folder, std::string_view name) {
  std::string path = folder;
  if (!path.empty() && path.back() != '/') path += '/';
  path.append(name);
  return path;
}

bool IsFile(const std::string& path) {
  platform::FileStatus status;
  return platform::QueryFile(path, status) && status.target_kind == platform::FileKind::kRegular;
}

}  // namespace

std::string HTMLHelpPage(const std::string& folder, uint32_t command, std::string_view topic,
                         uint32_t context) {
  switch (command) {
    case kHHDisplayTopic:
      return InFolder(folder, topic.empty() ? std::string_view(kHelpStartPage) : topic);
    case kHHDisplayToc:
    case kHHDisplayIndex:
    case kHHDisplaySearch:
      return InFolder(folder, kHelpStartPage);
    // This is the one command that looks at the disk here. Context 12 gives "12.htm" if that is a
    // regular file and "index.htm" if not; the other commands return their path unchecked.
    case kHHHelpContext: {
      const std::string page = InFolder(folder, std::to_string(context) + ".htm");
      return IsFile(page) ? page : InFolder(folder, kHelpStartPage);
    }
    default:
      return {};
  }
}

std::string HTMLHelpControlPath() {
  std::string path = platform::FindProgramOnPath(kShellOpener);
  return path.empty() ? platform::FindFileOnPath(kShellOpener) : path;
}

void HTMLHelpLoad() {
  THelpBinding& binding = Binding();
  // The text is only recorded under the lock and shown after its release. The mutex is not
  // recursive, so a help call made while the modal box is open would otherwise block on it.
  std::string message;
  {
    std::lock_guard<std::mutex> guard(binding.lock);
    if (!binding.viewer.empty()) return;
    const std::string path = HTMLHelpControlPath();
    if (path.empty()) return;
    if (platform::IsExecutableFile(path)) {
      binding.viewer = path;
    } else {
      message = "HtmlHelp control (HHCtrl.ocx) could not be loaded";
    }
  }
  if (!message.empty()) ShowHelpError(message);
}

TWindowHandle HTMLHelpCall(TWindowHandle /*window*/, const std::string& file, uint32_t command,
                           std::string_view topic, uint32_t context) {
  std::string viewer;
  {
    std::lock_guard<std::mutex> guard(Binding().lock);
    viewer = Binding().viewer;
  }
  if (viewer.empty()) {
    ShowHelpError("HtmlHelp API is not accessible");
    return 0;
  }
  const std::string page = HTMLHelpPage(file, command, topic, context);
  std::string argument;
  // ShellOpenArgument refuses a path that does not exist, so a missing page answers 0 without
  // starting the opener. It also puts "./" before a page path that begins with '-'.
  if (page.empty() || !ShellOpenArgument(page, argument)) return 0;
  return StartShellOpener(viewer, {argument}, ShellOpenFailedToSink(page)) ? 1 : 0;
}

void HTMLHelpUnload() {
  std::lock_guard<std::mutex> guard(Binding().lock);
  Binding().viewer.clear();
}

bool HTMLHelpBound() {
  std::lock_guard<std::mutex> guard(Binding().lock);
  return !Binding().viewer.empty();
}

void TAdvHTMLHelp::Call(uint32_t command, std::string_view topic, uint32_t context) {
  if (on_missing_page_) {
    const std::string page = HTMLHelpPage(Name(), command, topic, context);
    if (!page.empty() && !IsFile(page)) {
      // Set before the handler runs, so the handler reads 0 from LastResult, and a further help
      // call it makes keeps its own result.
      last_result_ = 0;
      on_missing_page_(page);
      return;
    }
  }
  last_result_ = HTMLHelpCall(owner_, Name(), command, topic, context);
}

void TAdvHTMLHelp::CloseAll() { last_result_ = HTMLHelpCall(0, std::string(), kHHCloseAll); }

// These numbers belong to the older command set, not to the kHH constants: 1 asks for a context
// here, while kHHDisplayToc is also 1. With command 1, data 42 leads to "42.htm" and data 0 to the
// contents.
bool TAdvHTMLHelp::HandleHelp(uint32_t command, intptr_t data, bool& /*call_help*/) {
  if (command == 1) {
    if (data == 0) {
      ShowContents();
    } else {
      ShowContext(static_cast<uint32_t>(data));
    }
  } else if (command == 3) {
    ShowContents();
  }
  return false;
}

void TAdvHTMLHelp::ShowIndex() { Call(kHHDisplayIndex); }

void TAdvHTMLHelp::ShowContents() { Call(kHHDisplayToc); }

void TAdvHTMLHelp::ShowSearch() { Call(kHHDisplaySearch); }

void TAdvHTMLHelp::ShowTopic(std::string_view topic) { Call(kHHDisplayTopic, topic); }

void TAdvHTMLHelp::ShowContext(uint32_t context) { Call(kHHHelpContext, {}, context); }

// Only builds the path and does not check that the page exists. ShowTopic does not pass through
// here, so its topic has to carry its own extension.
std::string TAdvHTMLHelp::TopicURL(std::string_view topic) const {
  std::string page(topic);
  constexpr std::string_view kExtension = ".htm";
  // The length is tested first because the subtraction below is unsigned and would wrap for a
  // topic shorter than four characters.
  if (page.size() < kExtension.size() ||
      !AsciiEqualsIgnoreCase(std::string_view(page).substr(page.size() - kExtension.size()),
                             kExtension)) {
    page.append(kExtension);
  }
  return InFolder(Name(), page);
}
