/*
 * Starts the update client and forwards the opening, closing, changes and publishing of the shared
 * files to the application's SharedFiles object.
 */
#include "app/ApplicationHooks.h"

#include <exception>

#include "app/Logs.h"
#include "app/SharedFiles.h"
#include "app/Talladors.h"
#include "app/UpdaterParameters.h"
#include "platform/Files.h"

int32_t TApplicationHooks::RunUpdateClient(TTallador& app, uint32_t flags, bool wait,
                                           uint32_t window) {
  TUpdaterParameters parameters = app.CreateUpdaterParameters(static_cast<uint8_t>(flags));
  // Tested before anything is started, so that a missing client gives its own result code.
  if (!platform::FileIsPresent(parameters.ClientPath())) return kUpdateClientMissing;
  parameters.window_handle = window;
  if (wait) return parameters.RunAndWait();
  // Without waiting, the 0 below says that Launch returned, not that the client has succeeded.
  parameters.Launch();
  return 0;
}

void TApplicationHooks::OpenSharedFiles(TTallador& app) {
  try {
    // A failure costs the link to other instances but doesn't stop the caller: it is written to
    // the log and the application goes on.
    app.SharedFiles().Open();
  } catch (const std::exception& error) {
    app.Log().Write(std::string("The shared files will not hear from other instances: ") +
                        error.what(),
                    2);
  }
}

void TApplicationHooks::CloseSharedFiles(TTallador& app) { app.SharedFiles().Close(); }

void TApplicationHooks::SetSharedFilesUpdating(bool updating) {
  // This hook is given no application, so it looks up the running one and does nothing when there
  // is none.
  if (TTallador* app = TalladorApplication()) app->SharedFiles().SetUpdating(updating);
}

void TApplicationHooks::ProfilesChanged(TTallador& app) { app.SharedFiles().ProfilesChanged(); }

void TApplicationHooks::AliasesChanged(TTallador& app) { app.SharedFiles().AliasesChanged(); }

void TApplicationHooks::PublishProfiles(TTallador& app) { app.SharedFiles().PublishProfiles(); }

void TApplicationHooks::PublishAliases(TTallador& app) { app.SharedFiles().PublishAliases(); }
