/*
 * Registers the format, splits at blanks and reads dates month first.
 */
#include "loader/formats/ProxyPlusLoaders.h"

#include "loader/formats/ProxyPlusFormats.h"

TProxyPlusLoader::TProxyPlusLoader() {
  RegisterFormat<TProxyPlusFormat>();
  SetSeparator(" ");
  DateParser().SetIndices("M/D/Y:H:N:S");
}
