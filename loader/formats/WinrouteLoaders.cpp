/*
 * Registers the mail format first, as its head test is the narrower.
 */
#include "loader/formats/WinrouteLoaders.h"

#include "loader/formats/WinrouteFormats.h"

TWinrouteLoader::TWinrouteLoader() {
  RegisterFormat<TWinrouteMailFormat>();
  RegisterFormat<TWinrouteFirewallFormat>();
}
