/*
 * Registers both Radius layouts, whose head tests exclude each other, and separates at commas.
 */
#include "loader/formats/MicrosoftRadiusLoaders.h"

#include "loader/formats/MicrosoftRadiusFormats.h"

TMicrosoftRadiusLoader::TMicrosoftRadiusLoader() {
  RegisterFormat<TMicrosoftRadiusFormat>();
  RegisterFormat<TMicrosoftRadius2Format>();
  SetSeparator(",");
}
