#include "views/main/ProgramStarts.h"

#include <memory>

#include <QGuiApplication>

#include "app/AppClasses.h"
#include "app/OSUpgradeHooks.h"
#include "app/TalladorAmbertins.h"
#include "controls/ControlClasses.h"
#include "foundation/FoundationClasses.h"
#include "foundation/application/FoundationStartup.h"
#include "foundation/widgets/QtApplications.h"
#include "model/ModelClasses.h"
#include "platform/PrivateFolders.h"
#include "platform/RuntimeFolders.h"
#include "reports/ReportClasses.h"
#include "upgrades/UpgradeClasses.h"
#include "views/main/GuiApplicationHooks.h"
#include "views/storages/StorageUpgradeRunners.h"

int RunTalladorProgram(int argc, char** argv) {
  // Qt warns on stderr when the variable is missing (cron gives none), and a
  // scheduled run prints nothing but its result. Set while no other thread
  // runs; without either folder Qt keeps its own default.
  platform::ExportRuntimeVariable();
  RegisterFoundationClasses();
  RegisterModelClasses();
  RegisterUpgradesClasses();
  RegisterReportClasses();
  RegisterAppClasses();
  RegisterControlClasses();
  RegisterStorageUpgradeClasses();
  StartFoundation();
  std::unique_ptr<QGuiApplication> offscreen;
  // Without a display the hooks still keep the operating-system marker.
  std::unique_ptr<TOSUpgradeHooks> hooks;
  if (platform::HasDisplay()) {
    InstallQtPlatformApplication();
    hooks = std::make_unique<TGuiApplicationHooks>();
  } else {
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    offscreen = std::make_unique<QGuiApplication>(argc, argv);
    hooks = std::make_unique<TOSUpgradeHooks>();
  }
  int32_t exit_code = 0;
  {
    TRef<TTalladorAmbertin> application(new TTalladorAmbertin(hooks.get()));
    application->Execute();
    exit_code = application->ExitCode();
  }
  hooks.reset();
  offscreen.reset();
  StopFoundation();
  return exit_code;
}
