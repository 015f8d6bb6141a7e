/*
 * Registers the event format that this loader reads its lines with.
 */
#include "loader/formats/ClavisterLoaders.h"

#include "loader/formats/ClavisterFormats.h"

TClavisterLoader::TClavisterLoader() { RegisterFormat<TClavisterFormat>(); }
