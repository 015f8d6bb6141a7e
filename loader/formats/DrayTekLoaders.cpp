/*
 * Gives the DrayTek loader its single format at construction.
 */
#include "loader/formats/DrayTekLoaders.h"

#include "loader/formats/DrayTekFormats.h"

TDrayTekVigorLoader::TDrayTekVigorLoader() { RegisterFormat<TDrayTekVigor2200EPlusRouterFormat>(); }
