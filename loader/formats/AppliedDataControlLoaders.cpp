/*
 * Building the loader registers the name=value format as its only one.
 */
#include "loader/formats/AppliedDataControlLoaders.h"

#include "loader/formats/AppliedDataControlFormats.h"

TAppliedDataControlLoader::TAppliedDataControlLoader() {
  RegisterFormat<TAppliedDataControlFormat>();
}
