/*
 * Registers the proxy format and sets an order covering date and time together, since the format
 * reads both from one text.
 */
#include "loader/formats/SambarLoaders.h"

#include "loader/formats/SambarFormats.h"

TSambarLoader::TSambarLoader() {
  RegisterFormat<TSambarProxyFormat>();
  SetSeparator(" ");
  DateParser().SetIndices("D/M/Y/H/N/S");
}
