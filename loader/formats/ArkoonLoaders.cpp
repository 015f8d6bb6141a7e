/*
 * Sets year-first dates, then registers the web format ahead of the firewall one.
 */
#include "loader/formats/ArkoonLoaders.h"

#include "loader/formats/ArkoonFormats.h"

TArkoonLoader::TArkoonLoader() {
  DateParser().SetIndices("Y/M/D");
  RegisterFormat<TArkoonFormat>();
  RegisterFormat<TArkoonFirewallFormat>();
}
