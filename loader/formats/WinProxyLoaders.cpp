/*
 * Registers the WinProxy format and sets the loader's separator to comma and blank.
 */
#include "loader/formats/WinProxyLoaders.h"

#include "loader/formats/WinProxyFormats.h"

TWinProxyLoader::TWinProxyLoader() {
  RegisterFormat<TWinProxyFormat>();
  SetSeparator(", ");
}
