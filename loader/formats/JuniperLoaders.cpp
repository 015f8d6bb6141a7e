/*
 * Sets up the loader with one format at construction.
 */
#include "loader/formats/JuniperLoaders.h"

#include "loader/formats/JuniperFormats.h"

TJuniperLoader::TJuniperLoader() { RegisterFormat<TJuniperM20Format>(); }
