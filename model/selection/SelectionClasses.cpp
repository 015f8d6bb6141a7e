/*
 * Adds the class descriptors of the selection model (string sets, aliases with their files, and
 * catalogues) to the factory it is given, all in a single call that takes them as one list.
 */
#include "model/ModelClasses.h"

#include "foundation/collections/AdvNamedLists.h"
#include "foundation/persistence/AdvFactories.h"
#include "model/selection/Catalogues.h"
#include "model/selection/GroupAliases.h"
#include "model/selection/StringSets.h"

void RegisterSelectionClasses(TAdvFactory& factory) {
  factory.RegisterArray({
      // Alias files store their items in a named list.
      &TAdvNamedList::ClassInfo(),
      &TStringSet::ClassInfo(),
      &TAlias::ClassInfo(),
      &TAliases::ClassInfo(),
      &TStringAlias::ClassInfo(),
      &TStringAliases::ClassInfo(),
      &TGroupAlias::ClassInfo(),
      &TGroupAliases::ClassInfo(),
      &TCatalogue::ClassInfo(),
  });
}
