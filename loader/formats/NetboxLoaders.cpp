/*
 * Registers the Netbox line format and defines the loader's destructor.
 */
#include "loader/formats/NetboxLoaders.h"

#include "loader/formats/NetboxFormats.h"

TNetboxLoader::TNetboxLoader() { RegisterFormat<TNetboxFormat>(); }

TNetboxLoader::~TNetboxLoader() = default;
