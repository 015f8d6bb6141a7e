/*
 * Registers the loader's only format and sets no date order.
 */
#include "loader/formats/PostFixLoaders.h"

#include "loader/formats/PostFixFormats.h"

TPostFixLoader::TPostFixLoader() { RegisterFormat<TPostFixFormat>(); }
