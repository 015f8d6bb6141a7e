#include "model/ModelClasses.h"

#include "foundation/persistence/AdvFactories.h"
#include "model/hits/Hits.h"

void RegisterHitClasses(TAdvFactory& factory) {
  factory.RegisterArray({&THit::ClassInfo(), &THits::ClassInfo()});
}
