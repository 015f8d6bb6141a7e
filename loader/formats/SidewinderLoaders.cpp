/*
 * Sets year-month-day order and adds the firewall's own format.
 */
#include "loader/formats/SidewinderLoaders.h"

#include "loader/formats/SidewinderFormats.h"

TSidewinderLoader::TSidewinderLoader() {
  DateParser().SetIndices("Y-M-D");
  RegisterFormat<TSidewinderFormat>();
}
