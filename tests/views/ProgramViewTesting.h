#pragma once

// The program for views' tests that need it running around them: the
// application on the Qt platform, initialised with its defaults but not
// run. Make it inside a TTestHome (tests/app/ProgramTesting.h) and end it
// before the home goes.

#include "app/ApplicationHooks.h"
#include "app/TalladorAmbertins.h"
#include "foundation/application/AdvApplications.h"
#include "foundation/widgets/QtApplications.h"

namespace view_testing {

// `hooks` (borrowed, may be none for the default ones) must outlive the
// program.
inline TRef<TTalladorAmbertin> StartTestProgram(TApplicationHooks* hooks = nullptr) {
  InstallQtPlatformApplication();
  TRef<TTalladorAmbertin> app(new TTalladorAmbertin(hooks));
  app->Platform().Initialise(*app->Parameters());
  app->Initialise();
  app->SetDefaults();
  return app;
}

inline void EndTestProgram(TRef<TTalladorAmbertin>& app) {
  app->Finalise();
  app.reset();
  SetPlatformApplicationFactory({});
}

}  // namespace view_testing
