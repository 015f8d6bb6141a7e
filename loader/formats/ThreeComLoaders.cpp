/*
 * Sets the loader up with the tab-separated firewall format.
 */
#include "loader/formats/ThreeComLoaders.h"

#include "loader/formats/ThreeComFormats.h"

TThreeComLoader::TThreeComLoader() { RegisterFormat<T3ComFirewallFormat>(); }
