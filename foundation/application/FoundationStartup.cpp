/*
 * Makes the start-up calls in a fixed order, locale first; shut-down undoes just the help binding.
 */
#include "foundation/application/FoundationStartup.h"

#include "foundation/application/AdvHTMLHelps.h"
#include "foundation/support/AdvSystem.h"
#include "foundation/support/Locales.h"

void StartFoundation() {
  SetLocale(LocaleFromSystem());
  SystemVersionInformation();
  HTMLHelpLoad();
}

void StopFoundation() { HTMLHelpUnload(); }
