/*
 * Gives the D-Link loader its single format, which is declared among the Clavister ones.
 */
#include "loader/formats/DLinkLoaders.h"

#include "loader/formats/ClavisterFormats.h"

TDLinkLoader::TDLinkLoader() { RegisterFormat<TDLinkFormat>(); }
