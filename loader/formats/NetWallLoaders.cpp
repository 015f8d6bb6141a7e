/*
 * Registers the single line format with which this loader reads logs.
 */
#include "loader/formats/NetWallLoaders.h"

#include "loader/formats/NetWallFormats.h"

TNetWallLoader::TNetWallLoader() { RegisterFormat<TNetWallFormat>(); }
