/*
 * Makes the Spoon proxy's format the only one its loader offers.
 */
#include "loader/formats/PiSoftLoaders.h"

#include "loader/formats/PiSoftFormats.h"

TPiSoftLoader::TPiSoftLoader() { RegisterFormat<TSpoonProxyFormat>(); }
