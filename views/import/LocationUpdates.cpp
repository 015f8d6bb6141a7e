/*
 * Takes file entries out of a container tree by recursion, so that a following read can list them
 * afresh.
 */
#include "views/import/LocationUpdates.h"

#include "model/inputs/Containers.h"
#include "model/inputs/GenericFolders.h"

namespace {

void ForgetFilesInContainer(TContainer& container) {
  TContained& entries = *container.Inputs();
  // From the last entry down, so that removing one keeps the others' places.
  for (int32_t i = entries.Count() - 1; i >= 0; --i) {
    TInput* entry = entries.GetInput(i);
    if (auto* inner = AdvCast<TContainer>(entry)) {
      ForgetFilesInContainer(*inner);
    } else {
      container.DeleteInput(i);
    }
  }
}

}  // namespace

void ForgetFileEntries(TInput& input) {
  auto* container = AdvCast<TContainer>(&input);
  if (!container) return;
  const auto* folder = AdvCast<TGenericFolder>(container);
  // A null folder means some other kind of container, which is pruned level by level just like a
  // folder that recurses.
  if (folder && !folder->Recurse()) {
    container->ClearInputs();
    return;
  }
  ForgetFilesInContainer(*container);
}
