/*
 * Registers the format and gives the loader the same separator.
 */
#include "loader/formats/ProxyNowLoaders.h"

#include "loader/formats/ProxyNowFormats.h"

TProxyNowLoader::TProxyNowLoader() {
  RegisterFormat<TProxyNowFormat>();
  SetSeparator(",");
  DateParser().SetIndices("D/M/Y");
}
