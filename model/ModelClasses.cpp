/*
 * Passes one factory through each area's registration function in turn, so that a single call
 * makes the model's classes known.
 */
#include "model/ModelClasses.h"

#include "foundation/persistence/AdvFactories.h"

void RegisterModelClasses(TAdvFactory& factory) {
  RegisterHitClasses(factory);
  RegisterStorageClasses(factory);
  RegisterInputClasses(factory);
  RegisterSelectionClasses(factory);
  RegisterFilterClasses(factory);
  RegisterCriteriaClasses(factory);
  RegisterProfileClasses(factory);
  RegisterLoaderClasses(factory);
  RegisterSummaryClasses(factory);
  RegisterSummaryViewClasses(factory);
  RegisterSelectsClasses(factory);
  RegisterIndexedDimensionClasses(factory);
  RegisterKeyedDimensionClasses(factory);
  RegisterTimeAndMailClasses(factory);
  RegisterSessionClasses(factory);
}

// Fills the shared factory; the other overload takes a separate one.
void RegisterModelClasses() { RegisterModelClasses(Factory()); }
