/*
 * Registers the proxy log's one format and its year-first date order.
 */
#include "loader/formats/SmoothWallLoaders.h"

#include "loader/formats/SmoothWallFormats.h"

TSmoothWallProxyLoader::TSmoothWallProxyLoader() {
  RegisterFormat<TSmoothWallProxyFormat>();
  DateParser().SetIndices("Y/M/D");
}
