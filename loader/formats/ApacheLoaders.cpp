/*
 * Building the loader registers one format, which accepts any head.
 */
#include "loader/formats/ApacheLoaders.h"

#include "loader/formats/ApacheFormats.h"

TApacheLoader::TApacheLoader() { RegisterFormat<TApacheFormat>(); }
