/*
 * Registers the "|" format first, since the other takes any head.
 */
#include "loader/formats/ZyxelLoaders.h"

#include "loader/formats/ZyxelFormats.h"

TZyxelLoader::TZyxelLoader() {
  RegisterFormat<TZyxelFirewall2Format>();
  RegisterFormat<TZyxelFirewallFormat>();
}
