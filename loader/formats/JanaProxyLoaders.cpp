/*
 * Registers the loader's one format as soon as it is constructed.
 */
#include "loader/formats/JanaProxyLoaders.h"

#include "loader/formats/JanaProxyFormats.h"

TJanaProxyLoader::TJanaProxyLoader() { RegisterFormat<TJanaProxyFormat>(); }
