/*
 * Gives the Edgefore loader its single format at construction.
 */
#include "loader/formats/EdgeforeLoaders.h"

#include "loader/formats/EdgeforeFormats.h"

TEdgeforeLoader::TEdgeforeLoader() { RegisterFormat<TEdgeforeFirewallFormat>(); }
