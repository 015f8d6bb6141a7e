/*
 * Keeps one borrowed pointer to the installed context and falls back to a built-in default while
 * it is null.
 */
#include "model/ModelContext.h"

#include "model/summaries/DrilldownCatalogue.h"

namespace {

TModelContext& DefaultContext() {
  static TModelContext context;
  return context;
}

TModelContext* installed = nullptr;

}  // namespace

TModelContext& ModelContext() { return installed ? *installed : DefaultContext(); }

TModelContext* SetModelContext(TModelContext* context) {
  // Null here means the default was in use; passing it back restores that.
  TModelContext* previous = installed;
  installed = context;
  return previous;
}

const TDrilldowns& TModelContext::DrilldownCatalogue() { return StandardDrilldowns(); }
