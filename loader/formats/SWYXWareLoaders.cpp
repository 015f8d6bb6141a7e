/*
 * Registers the call-log format and leaves the date order as the base has it.
 */
#include "loader/formats/SWYXWareLoaders.h"

#include "loader/formats/SWYXWareFormats.h"

TSWYXWareLoader::TSWYXWareLoader() { RegisterFormat<TSWYXWareFormat>(); }
