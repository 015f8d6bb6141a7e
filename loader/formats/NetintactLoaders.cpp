/*
 * Registers TPacketLogicFormat when the loader is made; the base class does the rest.
 */
#include "loader/formats/NetintactLoaders.h"

#include "loader/formats/NetintactFormats.h"

TNetintactLoader::TNetintactLoader() { RegisterFormat<TPacketLogicFormat>(); }
