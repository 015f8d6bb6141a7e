/*
 * Building the loader registers the proxy log's format as its only one.
 */
#include "loader/formats/AVMLoaders.h"

#include "loader/formats/AVMFormats.h"

TAVMLoader::TAVMLoader() { RegisterFormat<TAVMKenProxyFormat>(); }
