#include "model/ModelClasses.h"

#include "foundation/persistence/AdvFactories.h"

void RegisterStorageClasses(TAdvFactory& factory) {
  (void)factory;
}
