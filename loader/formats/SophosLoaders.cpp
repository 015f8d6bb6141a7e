/*
 * Registers the e-mail format before the web one, in detection order.
 */
#include "loader/formats/SophosLoaders.h"

#include "loader/formats/SophosFormats.h"

TSophosLoader::TSophosLoader() {
  RegisterFormat<TSophosEmailFormat>();
  RegisterFormat<TSophosWebFormat>();
}
