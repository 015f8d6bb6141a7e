/*
 * Makes the loader offer a single format, registered when it is constructed.
 */
#include "loader/formats/IronPortLoaders.h"

#include "loader/formats/IronPortFormats.h"

TIronPortLoader::TIronPortLoader() { RegisterFormat<TIronPortFormat>(); }
