/*
 * The constructor registers the one format that this loader offers.
 */
#include "loader/formats/LotusDominoLoaders.h"

#include "loader/formats/LotusDominoFormats.h"

TLotusDominoLoader::TLotusDominoLoader() { RegisterFormat<TLotusDominoFormat>(); }
