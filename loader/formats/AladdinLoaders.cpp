/*
 * Building the loader gives it one format, the blocked-request log's.
 */
#include "loader/formats/AladdinLoaders.h"

#include "loader/formats/AladdinFormats.h"

TAladdinLoader::TAladdinLoader() { RegisterFormat<TAladdinFormat>(); }
