#include <cstdio>

#include "foundation/application/FoundationStartup.h"
#include "foundation/FoundationClasses.h"
#include "model/ModelClasses.h"

int main() {
  // Start-up, before anything else: every layer registers its stored classes,
  // in layer order, then each layer does its own set-up.
  RegisterFoundationClasses();
  RegisterModelClasses();
  StartFoundation();

  std::printf("Vorlex Tallador Ambertin 4.3 (version %s)\n", TALLADOR_VERSION);

  // Shut-down, after the main part: the layers undo their set-up.
  StopFoundation();
  return 0;
}
