/*
 * Registers WELF after the base constructor has registered WT Syslog.
 */
#include "loader/formats/WELFLoaders.h"

#include "loader/formats/WELFFormats.h"

TWELFLoader::TWELFLoader() {
  DateParser().SetIndices("Y-M-D");
  RegisterFormat<TWELFFormat>();
}
