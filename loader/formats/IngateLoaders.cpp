/*
 * Registers the format that tests its head before the one taking any.
 */
#include "loader/formats/IngateLoaders.h"

#include "loader/formats/IngateFormats.h"

TIngateLoader::TIngateLoader() {
  RegisterFormat<TIngateSyslogFirewallFormat>();
  RegisterFormat<TIngateFirewallFormat>();
}
