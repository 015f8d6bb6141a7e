/*
 * Registers the Dante log's format, the only one this loader has.
 */
#include "loader/formats/InfernoNettverkLoaders.h"

#include "loader/formats/InfernoNettverkFormats.h"

TInfernoNettverkLoader::TInfernoNettverkLoader() { RegisterFormat<TInfernoNettverkDanteFormat>(); }
