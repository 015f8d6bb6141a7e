/*
 * Registers the one format, which accepts any head.
 */
#include "loader/formats/GFiLoaders.h"

#include "loader/formats/GFiFormats.h"

TGFiLoader::TGFiLoader() { RegisterFormat<TGFiMailessentialFormat>(); }
