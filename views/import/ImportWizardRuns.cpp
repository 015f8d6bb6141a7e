#include "views/import/ImportWizardRuns.h"

#include "app/imports/LoaderActions.h"
#include "model/loaders/LoaderClasses.h"
#include "views/import/FormatChoices.h"

bool HasDatabaseLoader(const TLoaderEngine& engine) {
  const TLoaderClasses& registry = engine.Registry();
  for (int32_t i = 0; i < registry.Count(); ++i) {
    if (IsDatabaseLoaderName(registry.GetFormatName(i))) return true;
  }
  return false;
}
