/*
 * Presets day-first slash dates, then registers the NAT format before the proxy's.
 */
#include "loader/formats/SyGateLoaders.h"

#include "loader/formats/SyGateFormats.h"

TSyGateLoader::TSyGateLoader() {
  DateParser().SetIndices("D/M/Y");
  RegisterFormat<TSyGateNATServerFormat>();
  RegisterFormat<TSyGateProxyFormat>();
}
