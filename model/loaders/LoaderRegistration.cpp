/*
 * Registers the base format, the base loader and the loader list with a class factory.
 */
#include "foundation/persistence/AdvFactories.h"
#include "model/ModelClasses.h"
#include "model/loaders/Formats.h"
#include "model/loaders/Loaders.h"

void RegisterLoaderClasses(TAdvFactory& factory) {
  factory.RegisterArray(
      {&TFormat::ClassInfo(), &TLoader::ClassInfo(), &TLoaders::ClassInfo()});
}
