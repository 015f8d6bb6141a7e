/*
 * Making the loader registers the fixed-column report format with it.
 */
#include "loader/formats/NetScreenLoaders.h"

#include "loader/formats/NetScreenFormats.h"

TNetScreenLoader::TNetScreenLoader() { RegisterFormat<TNetScreen3Format>(); }
