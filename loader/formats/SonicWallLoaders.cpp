/*
 * Date order first, then the formats, whose registration order is the order of detection.
 */
#include "loader/formats/SonicWallLoaders.h"

#include "loader/formats/SonicWallFormats.h"

TSonicWallLoader::TSonicWallLoader() {
  DateParser().SetIndices("M/D/Y");
  RegisterFormat<TSonicWallFormat>();
  RegisterFormat<TSonicWallHardwareFormat>();
  RegisterFormat<TSonicWallMiscFormat>();
}
