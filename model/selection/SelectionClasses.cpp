#include "model/ModelClasses.h"

#include "foundation/persistence/AdvFactories.h"

void RegisterSelectionClasses(TAdvFactory& factory) {
  (void)factory;
}
