// TTallador: what other instances ask for, the support text, and the about
// and options windows.

#include "app/Talladors.h"

#include "app/ApplicationHooks.h"
#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/objects/AsciiCase.h"
#include "foundation/support/AdvFileRoutines.h"
#include "foundation/support/AdvFileSupport.h"
#include "foundation/support/AdvFormats.h"
#include "foundation/support/AdvPaths.h"
#include "foundation/support/AdvSystem.h"

void TTallador::Activate(TAdvObject* /*sender*/) {
  // Nothing happens while the splash is still up or before the window is made, so a request that
  // arrives during start-up can't bring up a half-built window.
  if (hooks_->MainWindowExists() && !hooks_->SplashExists()) hooks_->ShowWindow();
}

// An id the look-up doesn't know is dropped without a message. A known task is never started from
// here: with the window shown the user is told to run it by hand, otherwise it goes to the queue
// hook.
void TTallador::QueueTask(TAdvObject* /*sender*/, const std::string& task_id) {
  const auto& find_task = module_hooks_.workspace.find_task;
  std::string name;
  if (!find_task || !find_task(*this, task_id, name)) return;
  if (IsWindowShown()) {
    Activate(this);
    ShowInformation(Format("The scheduled task '%s' attempted to run another instance of "
                           "Tallador.\r\rYou will need to manually run this task in the Tasks "
                           "screen.",
                           {name}),
                    0);
  } else if (module_hooks_.workspace.queue_task) {
    module_hooks_.workspace.queue_task(*this, task_id);
  }
}

void TTallador::OpenStorageFile(TAdvObject* /*sender*/, const std::string& file) {
  // The extension is compared without case and the file must exist; any other request is ignored
  // silently.
  if (!AsciiEqualsIgnoreCase(PathExtension(file), ".storage") || !FileExists(file)) return;
  if (module_hooks_.workspace.open_storage) module_hooks_.workspace.open_storage(*this, file);
  // From here on it is only display. RunMainWindow calls this before the window is made, and then
  // the storage is opened and the navigation left out.
  if (!hooks_->MainWindowExists() || hooks_->ActiveDockName().empty()) return;
  if (hooks_->ActiveDockName() != "Storages") hooks_->SwitchToDock("Storages");
  hooks_->UpdateActiveDock();
  hooks_->GoToPath("Storages | " + PathTitle(file));
  Activate(this);
}

// With title "T", version "2.1" and mode "Demo" the prefix is "T (2.1 - Demo) "; without a mode it
// is "T (2.1) ". The trailing blank separates it from the text that follows. Body lines end with a
// carriage return alone.
void TTallador::GetSupportInfo(TAdvObject* /*sender*/, std::string& subject_prefix,
                               std::string& body) {
  const std::string title = GetTitle();
  const std::string version = GetVersion();
  if (!ModeText().empty()) {
    subject_prefix = Format("%s (%s - %s) ", {title, version, ModeText()});
  } else {
    subject_prefix = Format("%s (%s) ", {title, version});
  }
  body = "Your settings:\r\rApplication: " + title + "\r" + "Version: " + version + "\r" +
         "Mode: " + ModeText() + "\r" + "Flags: " + GetExtraCaption() + "\r" +
         "OS: " + SystemVersionText() + "\r" + "Computer: " + SystemComputerName() + "\r" +
         "Resolution: " + SystemScreenResolution() + "\r" +
         "Timezone: " + SystemTimeZoneName() + "\r" + "Language: " + SystemLanguageName() + "\r";
  // One line for each loader the hook returns; without the hook the body ends with the language.
  if (module_hooks_.workspace.open_storage_loaders) {
    for (const std::string& loader : module_hooks_.workspace.open_storage_loaders(*this)) {
      body += "Loader: " + loader + "\r";
    }
  }
}

void TTallador::ShowAbout() { hooks_->ShowAbout(*this); }

bool TTallador::ShowOptions() { return ShowOptionsOnPage(options_page_); }

bool TTallador::ShowOptionsOnPage(int32_t page) {
  // A refused dialog returns before anything is applied, and the remembered page stays as it was.
  if (!hooks_->ShowOptions(*this, page)) return false;
  options_page_ = page;
  ApplySettings();
  CreateFolders();
  return true;
}
