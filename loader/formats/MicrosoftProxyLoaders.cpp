/*
 * Registers the proxy format and separates columns at comma and blank.
 */
#include "loader/formats/MicrosoftProxyLoaders.h"

#include "loader/formats/MicrosoftProxyFormats.h"

TMicrosoftProxyLoader::TMicrosoftProxyLoader() {
  RegisterFormat<TMicrosoftProxyFormat>();
  SetSeparator(", ");
}
