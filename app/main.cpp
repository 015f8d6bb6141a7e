#include <cstdio>

#include "app/AppClasses.h"
#include "app/Logs.h"
#include "foundation/FoundationClasses.h"
#include "foundation/application/FoundationStartup.h"
#include "model/ModelClasses.h"
#include "platform/Folders.h"
#include "reports/ReportClasses.h"

int main() {
  // Start-up, before anything else: every layer registers its stored classes,
  // in layer order, then each layer does its own set-up.
  RegisterFoundationClasses();
  RegisterModelClasses();
  RegisterReportClasses();
  RegisterAppClasses();
  StartFoundation();

  // The text log of the settings folder, with its first line.
  const std::string settings_folder = platform::ApplicationDataFolder();
  TRef<TTextLog> log;
  if (!settings_folder.empty()) {
    log = StartProgramLog(settings_folder, "Vorlex", "Tallador Ambertin 4.3");
  }

  std::printf("Vorlex Tallador Ambertin 4.3 (version %s)\n", TALLADOR_VERSION);

  // Shut-down, after the main part: the layers undo their set-up.
  log.reset();
  StopFoundation();
  return 0;
}
