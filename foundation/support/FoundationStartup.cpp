/*
 * Installs the user's locale before the version and help set-up; stopping unloads only the HTML
 * help.
 */
#include "foundation/support/FoundationStartup.h"

#include "foundation/support/AdvHTMLHelps.h"
#include "foundation/support/AdvSystem.h"
#include "foundation/support/Locales.h"

void StartFoundation() {
  SetLocale(LocaleFromSystem());
  SystemVersionInformation();
  HTMLHelpLoad();
}

void StopFoundation() { HTMLHelpUnload(); }
