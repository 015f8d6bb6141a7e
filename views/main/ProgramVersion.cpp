// The program's version numbers and its "Category", as exports of the
// program itself: the splash, the about box and the support mail read them
// back from the running program (TAdvApplication::GetVersion). The numbers
// are CMake's project version, so a release changes them in one place.

#include "foundation/support/AdvVersions.h"

ADV_VERSION_EXPORTS("Tallador Ambertin", TALLADOR_VERSION_MAJOR, TALLADOR_VERSION_MINOR,
                    TALLADOR_VERSION_RELEASE, TALLADOR_VERSION_BUILD)
