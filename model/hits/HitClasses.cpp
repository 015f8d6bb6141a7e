#include "model/ModelClasses.h"

#include "foundation/persistence/AdvFactories.h"

void RegisterHitClasses(TAdvFactory& factory) {
  (void)factory;
}
