/*
 * Construction adds one format and leaves dates to the base class.
 */
#include "loader/formats/CacheFlowProxyLoaders.h"

#include "loader/formats/CacheFlowProxyFormats.h"

TCacheFlowProxyLoader::TCacheFlowProxyLoader() { RegisterFormat<TCacheFlowProxyFormat>(); }
