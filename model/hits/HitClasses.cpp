/*
 * Registers the hit and page classes and their collections with the factory in one call.
 */
#include "model/ModelClasses.h"

#include "foundation/persistence/AdvFactories.h"
#include "model/hits/Hits.h"
#include "model/hits/Pages.h"

void RegisterHitClasses(TAdvFactory& factory) {
  factory.RegisterArray({&THit::ClassInfo(), &THits::ClassInfo(), &TPage::ClassInfo(),
                         &TPages::ClassInfo()});
}
