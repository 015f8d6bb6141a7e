/*
 * Gives the loader its one format at construction.
 */
#include "loader/formats/JiveLoaders.h"

#include "loader/formats/JiveFormats.h"

TJiveLoader::TJiveLoader() { RegisterFormat<TJiveWildFireFormat>(); }
