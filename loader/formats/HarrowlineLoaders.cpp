/*
 * Registers the three exports known by their column headings first, and the catch-all proxy log
 * last.
 */
#include "loader/formats/HarrowlineLoaders.h"

#include "loader/formats/HarrowlineFormats.h"

THarrowlineLoader::THarrowlineLoader() {
  SetSeparator(",");
  RegisterFormat<THarrowlineWithCategoriesFormat>();
  RegisterFormat<THarrowlineBlockingFormat>();
  RegisterFormat<THarrowlineNetActivityFormat>();
  RegisterFormat<THarrowline2Format>();
}
