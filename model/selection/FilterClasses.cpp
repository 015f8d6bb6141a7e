#include "model/ModelClasses.h"

#include "foundation/persistence/AdvFactories.h"

void RegisterFilterClasses(TAdvFactory& factory) {
  (void)factory;
}
