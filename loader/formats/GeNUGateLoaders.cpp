/*
 * Registers the web relay format, the one this loader reads.
 */
#include "loader/formats/GeNUGateLoaders.h"

#include "loader/formats/GeNUGateFormats.h"

TGeNUGateLoader::TGeNUGateLoader() { RegisterFormat<TGeNUGateFirewallFormat>(); }
