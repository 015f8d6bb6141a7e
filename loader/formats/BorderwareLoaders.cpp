/*
 * Registers mail first, as the firewall format takes any head.
 */
#include "loader/formats/BorderwareLoaders.h"

#include "loader/formats/BorderwareFormats.h"

TBorderwareLoader::TBorderwareLoader() {
  RegisterFormat<TBorderwareMailFormat>();
  RegisterFormat<TBorderwareFormat>();
}
