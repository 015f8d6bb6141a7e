#include "model/ModelClasses.h"

#include "foundation/persistence/AdvFactories.h"

void RegisterInputClasses(TAdvFactory& factory) {
  (void)factory;
}
