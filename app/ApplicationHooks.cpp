#include "app/ApplicationHooks.h"

#include "app/Talladors.h"
#include "app/UpdaterParameters.h"

int32_t TApplicationHooks::RunUpdateClient(TTallador& app, uint32_t flags, bool wait,
                                           uint32_t window) {
  TUpdaterParameters parameters = app.CreateUpdaterParameters(static_cast<uint8_t>(flags));
  parameters.window_handle = window;
  if (wait) return parameters.RunAndWait();
  parameters.Launch();
  return 0;
}
